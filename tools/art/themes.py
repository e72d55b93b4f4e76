"""The chapter themes after the graveyard (tools/art/stage.py draws that one): a suburban garden, rooftops
at night, a greenhouse and a temple garden. Each has its ground pieces (surface strip, body fading into
the deep colour, end cap, pit face and shade, floating board, rope post), its backdrop (sky, a light in
it, three tiled layers from far to near) and a few decoration pieces; the graveyard gets its decoration
here too.

The ground pieces keep the graveyard's sizes and pivots, which the stage tool relies on (Terrain/GrassTop
and its siblings, docs/art/README.md). Each function returns a list of (sprite name, Pic, save options).
"""
import math
import random

import cairo

from artlib import (OUTLINE, Pic, blob, capsule, circle, curve, ellipse, faded_face, flat, line, mix, part, poly,
                    rbox, rgba)
import stage
from stage import BG_PPU, PPU, opts

OW = 0.03
TOP_W, TOP_H, TOP_LINE = 256, 96, 40  # the surface strip: 1.28 x 0.48 units, surface 40 px from its top
BODY_W, BODY_H = 256, 512
STRIP_W, STRIP_H = 1024, 320  # a backdrop layer: 16 x 5 units at 64 per unit

# Per theme: the surface strip (base, shade, dark), the body (base, shade, dark), the deep colour the
# stage tool fills under the ground, wood of boards and posts (base, shade, dark), an accent.
PALETTES = {
    "Garden": dict(top=("#8ccf4a", "#6aa838", "#4c8128"), body=("#7a5538", "#5f412b", "#43301f"),
                   deep="#2a1d16", wood=("#f1ecdc", "#cfc7b0", "#9a917a"), accent="#f2637e"),
    "Rooftops": dict(top=("#a65a44", "#7f4132", "#5a2d24"), body=("#5b3a3f", "#452b33", "#2c1d27"),
                     deep="#0e0d1c", wood=("#8c95a6", "#6a7386", "#4b5263"), accent="#ffd36a"),
    "Greenhouse": dict(top=("#bfe8e0", "#8fc7bd", "#3f7a5c"), body=("#4b3a2c", "#3a2c22", "#2a2019"),
                       deep="#141f1a", wood=("#c98f5a", "#a06d3f", "#734c2a"), accent="#3f7a5c"),
    "Temple": dict(top=("#b7b0a6", "#918a80", "#6a645c"), body=("#8a7f78", "#6c625d", "#4a4246"),
                   deep="#22151a", wood=("#c4453a", "#962f29", "#6a201d"), accent="#e8b84a"),
}
MOSS, MOSS_SHADE = "#7aa552", "#5a8040"
# Ropes (base, shade, half thickness) and bounce gates in each theme's colours; the gate is never
# red-orange, which marks what hurts.
ROPES = {"Garden": ("#f1ecdc", "#c9c2ad", 0.03), "Rooftops": ("#9aa3b3", "#6a7386", 0.03),
         "Greenhouse": ("#5fb84a", "#3f8a32", 0.04), "Temple": ("#e2c27a", "#b8964e", 0.045)}
GATES = {"Garden": {"arch": ("#f3c64a", "#c99a2e"), "foot": ("#c8643c", "#9c4a2a"), "spring": ("#cfd4dc", "#9aa1ad"),
                    "dots": "#ffffff"},
         "Rooftops": {"arch": ("#7fb6d9", "#5b93b8"), "foot": ("#6a7386", "#4b5263"), "spring": ("#cfd4dc", "#9aa1ad"),
                      "dots": "#ffd36a"},
         "Greenhouse": {"arch": ("#b77cf0", "#8a52c4"), "foot": ("#c98f5a", "#a06d3f"),
                        "spring": ("#cfd4dc", "#9aa1ad"), "dots": "#f4f1e6"},
         "Temple": {"arch": ("#e8b84a", "#b58a2e"), "foot": ("#a9a296", "#837c71"), "spring": ("#d9c9a0", "#b0a07a"),
                    "dots": "#fff0d0"}}


def tiled(ctx, width, draw):
    """Draws `draw(ctx)` three times a period apart, so a strip cut at 0..width repeats without a seam."""
    for off in (-width, 0, width):
        ctx.save()
        ctx.translate(off, 0)
        draw(ctx)
        ctx.restore()


# --- Surface strips -------------------------------------------------------------------------------------

def top_strip(name, p, draw):
    """The surface strip: `draw(ctx, width, palette)` repeated so that it tiles sideways; the running
    surface is its pivot line."""
    pic = Pic(TOP_W, TOP_H, PPU, 0, TOP_LINE)
    width = TOP_W / PPU
    tiled(pic.ctx, width, lambda c: draw(c, width, p))
    return [(name, pic, opts(trim=False, pivot=(0.0, (TOP_H - TOP_LINE) / TOP_H)))]


def garden_top(c, width, p):
    """Lawn: a bright tufted grass band with daisies over a loam lip."""
    base, shade, dark = p["top"]
    soil, soil_shade, _ = p["body"]
    part(c, rbox(-0.05, -0.26, width + 0.05, 0.02, 0.02), soil, soil_shade, 0.03, OW)
    pts = [(-0.02, -0.08)]
    for i in range(21):
        x = i * width / 20
        pts.append((x, 0.05 + (0.08 if i % 2 else 0.0) + (0.02 if i % 4 == 1 else 0.0)))
    pts.append((width + 0.02, -0.08))
    for i in range(10, -1, -1):
        pts.append((i * width / 10, -0.07 - (0.05 if i % 2 else 0.0)))
    part(c, poly(pts), base, shade, 0.03, OW)
    for i in range(0, 20, 3):
        x = i * width / 20 + 0.02
        line(c, [(x, -0.03), (x + 0.02, 0.04)], dark, 0.012)
    for x, y in ((0.25, 0.09), (0.83, 0.1)):
        for k in range(5):
            a = 2 * math.pi * k / 5
            flat(c, circle(x + 0.03 * math.cos(a), y + 0.03 * math.sin(a), 0.022), "#fbf7ec")
        flat(c, circle(x, y, 0.018), "#f3c64a")
    flat(c, circle(1.1, 0.08, 0.025), p["accent"])


def rooftops_top(c, width, p):
    """A tiled roof: a ridge cap along the surface over rows of curved clay tiles."""
    base, shade, dark = p["top"]
    for row, y in enumerate((-0.12, -0.2)):
        for k in range(5):
            x = k * width / 4 + (0.16 if row else 0.0)
            part(c, blob([(x - 0.17, y + 0.1), (x + 0.17, y + 0.1), (x + 0.16, y - 0.05), (x, y - 0.09),
                          (x - 0.16, y - 0.05)], 0.8), shade if row else base, dark, 0.03, OW)
    part(c, rbox(-0.05, -0.04, width + 0.05, 0.07, 0.04), mix(base, "#ffffff", 0.1), shade, 0.025, OW)
    for k in range(4):
        x = k * width / 4 + 0.16
        line(c, [(x, -0.03), (x, 0.06)], dark, 0.014)


def greenhouse_top(c, width, p):
    """A walkway of glass panes between green iron rails, the top rail being the running surface."""
    glass, glass_shade, iron = p["top"]
    iron_shade = mix(iron, "#000000", 0.3)
    part(c, rbox(-0.05, -0.24, width + 0.05, -0.02, 0.01), glass, glass_shade, 0.03, OW)
    for x in (0.2, 0.84):
        line(c, [(x, -0.2), (x + 0.12, -0.06)], "#f4fffb", 0.02, 0.8)
    part(c, rbox(-0.05, -0.05, width + 0.05, 0.05, 0.02), iron, iron_shade, 0.02, OW)
    part(c, rbox(-0.05, -0.27, width + 0.05, -0.21, 0.02), iron, iron_shade, 0.015, OW)
    for x in (0.0, width / 2):
        part(c, rbox(x - 0.035, -0.26, x + 0.035, 0.0, 0.01), iron, iron_shade, 0.01, OW)
        flat(c, circle(x, 0.0, 0.018), "#9ed1a8")
    # Leaves poking up from the beds below.
    for x in (0.45, 1.05):
        part(c, blob([(x - 0.04, 0.03), (x - 0.08, 0.14), (x - 0.01, 0.2), (x + 0.03, 0.08)]), "#6cbf4a",
             "#4e9a36", 0.015, 0.02)


def temple_top(c, width, p):
    """Paving: grey stone slabs with their joints, moss in the cracks."""
    base, shade, dark = p["top"]
    for k in range(2):
        x0 = k * width / 2
        part(c, rbox(x0 + 0.01, -0.26, x0 + width / 2 - 0.01, 0.04, 0.04), base, shade, 0.04, OW)
        line(c, [(x0 + 0.08, -0.2), (x0 + 0.28, -0.2)], shade, 0.014)
        line(c, [(x0 + 0.4, -0.02), (x0 + 0.47, -0.1), (x0 + 0.44, -0.16)], dark, 0.012)
    for x in (0.0, width / 2):
        part(c, blob([(x - 0.08, 0.02), (x - 0.04, 0.09), (x + 0.02, 0.07), (x + 0.07, 0.1), (x + 0.09, 0.02)]),
             MOSS, MOSS_SHADE, 0.015, 0.02)


# --- Bodies: tiling sideways, fading downwards into the deep colour ---------------------------------------

def body(name, p, pattern):
    pic = Pic(BODY_W, BODY_H, PPU, 0, 0)
    ctx = pic.ctx
    width, depth = BODY_W / PPU, BODY_H / PPU
    base, shade, dark = p["body"]
    grad = cairo.LinearGradient(0, 0, 0, -depth)
    for t, c, a in ((0, base, 1), (0.35, shade, 1), (0.75, dark, 0.85), (1.0, dark, 0.0)):
        grad.add_color_stop_rgba(t, *rgba(c)[:3], a)
    ctx.rectangle(0, -depth, width, depth)
    ctx.set_source(grad)
    ctx.fill()

    def fade(y):
        return max(0.0, 1 - min(1, -y / 1.8))

    tiled(ctx, width, lambda c: pattern(c, width, p, fade))
    return [(name, pic, opts(trim=False, pivot=(0.0, 1.0)))]


def pebbles(c, width, p, fade):
    rnd = random.Random(7)
    for k in range(8):
        x, y = rnd.uniform(0, width), -rnd.uniform(0.25, 1.5)
        part(c, blob([(x - 0.06, y), (x, y + 0.045), (x + 0.07, y + 0.01), (x + 0.02, y - 0.045)]), "#a39a8c",
             "#7d7468", 0.02, 0.015, alpha=fade(y))
    for x0 in (0.35, 1.0):
        line(c, [(x0, -0.05), (x0 + 0.04, -0.2), (x0 - 0.03, -0.34), (x0 + 0.01, -0.45)], p["body"][2], 0.018)


def bricks(c, width, p, fade):
    base, shade, dark = p["body"]
    for row in range(9):
        y = -0.05 - row * 0.16
        off = 0.16 if row % 2 else 0.0
        for k in range(5):
            x = off + k * width / 4 - 0.16
            a = fade(y)
            if a > 0:
                part(c, rbox(x + 0.012, y - 0.14, x + 0.308, y, 0.015), mix(base, "#ffffff", 0.06), shade,
                     0.015, 0.012, outline=dark, alpha=a)


def beds(c, width, p, fade):
    """Potting soil behind a green iron lattice."""
    iron = p["top"][2]
    for k in range(2):
        x = k * width / 2
        for d in (1, -1):
            x0 = x + (0.0 if d > 0 else width / 2)
            for seg in range(6):
                y0, y1 = -seg * 0.3, -(seg + 1) * 0.3
                xa = x0 + d * (seg % 2) * width / 2
                xb = x0 + d * ((seg + 1) % 2) * width / 2
                a = fade((y0 + y1) / 2) * 0.7
                if a > 0:
                    line(c, [(xa, y0), (xb, y1)], iron, 0.035, a)
    rnd = random.Random(13)
    for k in range(6):
        x, y = rnd.uniform(0, width), -rnd.uniform(0.3, 1.4)
        flat(c, ellipse(x, y, 0.05, 0.025), "#6b5540", fade(y))


def blocks(c, width, p, fade):
    base, shade, dark = p["body"]
    for row in range(5):
        y = -0.04 - row * 0.34
        off = 0.32 if row % 2 else 0.0
        for k in range(3):
            x = off + k * 0.64 - 0.32
            a = fade(y)
            if a > 0:
                # Soft joints: where a slope's body meets the next one's, the blocks cannot line up.
                part(c, rbox(x + 0.02, y - 0.32, x + 0.62, y, 0.05), base, mix(base, shade, 0.6), 0.04, 0.012,
                     outline=mix(shade, dark, 0.4), alpha=a)
                if (row + k) % 3 == 0:
                    part(c, blob([(x + 0.1, y), (x + 0.2, y - 0.06), (x + 0.32, y)]), MOSS, MOSS_SHADE, 0.01, 0.012,
                         alpha=a)


# --- Caps, pits, boards, posts ----------------------------------------------------------------------------

def cap(name, p, style):
    """The end of a land over a drop and where the slope turns; origin on the running surface."""
    pic = Pic(120, 160, PPU, 60, 50)
    ctx = pic.ctx
    base, shade, dark = p["top"]
    soil, soil_shade, _ = p["body"]
    if style == "grass":
        part(ctx, blob([(-0.2, 0.02), (-0.12, -0.3), (0.0, -0.45), (0.12, -0.3), (0.2, 0.02)]), soil, soil_shade,
             0.03, OW)
        part(ctx, blob([(-0.24, 0.0), (-0.18, 0.13), (-0.08, 0.08), (0.0, 0.17), (0.1, 0.08), (0.2, 0.14),
                        (0.24, -0.02), (0.1, -0.1), (-0.1, -0.1)]), base, shade, 0.03, OW)
    elif style == "tiles":
        part(ctx, blob([(-0.18, 0.06), (0.18, 0.06), (0.16, -0.22), (0.0, -0.3), (-0.16, -0.22)], 0.8), base, dark,
             0.03, OW)
        part(ctx, rbox(-0.2, -0.04, 0.2, 0.08, 0.05), mix(base, "#ffffff", 0.1), shade, 0.02, OW)
    elif style == "glass":
        part(ctx, rbox(-0.07, -0.3, 0.07, 0.07, 0.02), dark, mix(dark, "#000000", 0.3), 0.02, OW)
        part(ctx, circle(0, 0.09, 0.06), "#9ed1a8", dark, 0.015, OW)
    else:
        part(ctx, rbox(-0.2, -0.32, 0.2, 0.06, 0.05), base, shade, 0.04, OW)
        part(ctx, blob([(-0.16, 0.04), (-0.08, 0.11), (0.04, 0.09), (0.14, 0.05)]), MOSS, MOSS_SHADE, 0.015, 0.02)
    return [(name, pic, opts())]


def pit_wall(name, p):
    """The face below a land's right end (mirrored for a left end), sinking into the deep colour."""
    w, h = 64, 512
    pic = Pic(w, h, PPU, 0, 0)
    ctx = pic.ctx
    depth = h / PPU
    _, shade, dark = p["body"]
    face = [(0.0, 0.0), (0.16, -0.05), (0.19, -0.4), (0.15, -0.9), (0.18, -1.5), (0.13, -2.1), (0.16, -depth),
            (0.0, -depth)]
    faded_face(ctx, face, ((0, shade), (0.3, dark), (0.7, p["deep"]), (1.0, p["deep"])), depth)
    return [(name, pic, opts(trim=False, pivot=(0.0, 1.0)))]


def board(name, p, style):
    """A floating board, sliced: 40 px ends that keep their look, a middle that stretches."""
    w, h = 320, 92
    pic = Pic(w, h, PPU, 0, 14)
    ctx = pic.ctx
    width = w / PPU
    base, shade, dark = p["wood"]
    if style == "plank":  # a painted garden plank
        part(ctx, rbox(0.02, -0.3, width - 0.02, -0.01, 0.05), "#7fb6d9", "#5b93b8", 0.05, OW)
        line(ctx, [(0.16, -0.15), (width - 0.16, -0.15)], "#5b93b8", 0.012)
        for x in (0.1, width - 0.1):
            for y in (-0.08, -0.23):
                flat(ctx, circle(x, y, 0.02), OUTLINE)
    elif style == "scaffold":  # a metal scaffold board with bolted brackets
        part(ctx, rbox(0.02, -0.26, width - 0.02, -0.01, 0.03), "#b9925e", "#8e6d42", 0.04, OW)
        for x in (0.5, 1.1):
            line(ctx, [(x, -0.05), (x + 0.03, -0.22)], "#8e6d42", 0.012)
        for x0 in (0.02, width - 0.18):
            part(ctx, rbox(x0, -0.31, x0 + 0.16, 0.01, 0.02), base, shade, 0.02, OW)
            flat(ctx, circle(x0 + 0.08, -0.15, 0.025), dark)
    elif style == "slats":  # a potting bench's slats between iron ends
        for y0 in (-0.1, -0.22):
            part(ctx, rbox(0.04, y0 - 0.09, width - 0.04, y0 + 0.08, 0.03), base, shade, 0.03, OW)
        for x0 in (0.02, width - 0.14):
            part(ctx, rbox(x0, -0.32, x0 + 0.12, 0.0, 0.02), p["accent"], mix(p["accent"], "#000000", 0.3), 0.02, OW)
    else:  # lacquered beam with gilt ends
        part(ctx, rbox(0.02, -0.28, width - 0.02, -0.01, 0.04), base, shade, 0.05, OW)
        line(ctx, [(0.2, -0.08), (width - 0.2, -0.08)], mix(base, "#ffffff", 0.25), 0.014)
        for x0 in (0.02, width - 0.16):
            part(ctx, rbox(x0, -0.3, x0 + 0.14, 0.01, 0.03), p["accent"], "#b58a2e", 0.02, OW)
    return [(name, pic, opts(trim=False, pivot=(0.0, (h - 14) / h), border=[40, 0, 40, 0]))]


def post(name, p, style):
    """A post a rope's end is tied to; pivot at its top, where the rope hangs, 2 units to its foot."""
    pic = Pic(100, 460, PPU, 50, 40)
    ctx = pic.ctx
    base, shade, dark = p["wood"]
    if style == "picket":
        part(ctx, poly([(-0.08, -0.02), (0.0, 0.1), (0.08, -0.02), (0.08, -2.0), (-0.08, -2.0)]), base, shade, 0.04, OW)
    elif style == "pole":
        part(ctx, rbox(-0.045, -2.0, 0.045, 0.06, 0.02), base, shade, 0.03, OW)
        for y in (-0.6, -1.3):
            part(ctx, rbox(-0.07, y - 0.04, 0.07, y + 0.04, 0.01), shade, dark, 0.01, OW)
    elif style == "iron":
        part(ctx, rbox(-0.05, -2.0, 0.05, 0.05, 0.01), p["accent"], mix(p["accent"], "#000000", 0.35), 0.03, OW)
        for y in (-0.4, -1.0, -1.6):
            flat(ctx, circle(0, y, 0.02), "#9ed1a8")
        part(ctx, circle(0, 0.08, 0.06), p["accent"], mix(p["accent"], "#000000", 0.35), 0.015, OW)
    else:
        part(ctx, rbox(-0.07, -2.0, 0.07, 0.04, 0.02), base, shade, 0.04, OW)
        for y in (-0.05, -1.2):
            part(ctx, rbox(-0.085, y - 0.05, 0.085, y + 0.05, 0.02), p["accent"], "#b58a2e", 0.01, OW)
    part(ctx, rbox(-0.1, -0.08, 0.1, 0.04, 0.03), "#d9b77c", "#a98a55", 0.02, 0.022)
    return [(name, pic, opts())]


# --- Backdrops --------------------------------------------------------------------------------------------

def glow(ctx, r0, r1, colour, alpha):
    grad = cairo.RadialGradient(0, 0, r0, 0, 0, r1)
    c = rgba(colour)
    grad.add_color_stop_rgba(0, c[0], c[1], c[2], alpha)
    grad.add_color_stop_rgba(1, c[0], c[1], c[2], 0)
    ctx.arc(0, 0, r1, 0, 2 * math.pi)
    ctx.set_source(grad)
    ctx.fill()


def sun(name, disc, shade, halo, r=0.6, size=192):
    pic = Pic(size, size, BG_PPU, size / 2, size / 2)
    ctx = pic.ctx
    glow(ctx, r * 0.6, size / BG_PPU / 2, halo, 0.5)
    part(ctx, circle(0, 0, r), disc, shade, 0.1, 0.035, mix(shade, OUTLINE, 0.5))
    return [(name, pic, opts())]


def crescent(name):
    """A thin moon among a few stars, for the night over the roofs."""
    pic = Pic(320, 192, BG_PPU, 160, 96)
    ctx = pic.ctx
    glow(ctx, 0.3, 1.3, "#c8d4ff", 0.35)
    ctx.save()
    ctx.new_path()
    ctx.arc(0, 0, 0.55, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.arc_negative(0.25, 0.15, 0.48, 2 * math.pi, 0)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.clip()
    part(ctx, circle(0, 0, 0.55), "#f3f0da", "#cfcab0", 0.08, 0.03, "#5a5a80")
    ctx.restore()
    rnd = random.Random(4)
    for _ in range(14):
        x, y = rnd.uniform(-2.4, 2.4), rnd.uniform(-1.4, 1.4)
        if math.hypot(x, y) < 0.9:
            continue
        s = rnd.uniform(0.03, 0.06)
        flat(ctx, poly([(x, y + s * 2), (x + s * 0.5, y + s * 0.5), (x + s * 2, y), (x + s * 0.5, y - s * 0.5),
                        (x, y - s * 2), (x - s * 0.5, y - s * 0.5), (x - s * 2, y), (x - s * 0.5, y + s * 0.5)]),
             "#fff6d8", 0.9)
    return [(name, pic, opts())]


def strip(name, colour, rim, height, bumps, features=None, seed=1):
    """A layer 16 units wide that tiles sideways: a silhouette of hills in one colour, with the theme's
    features standing on it; its bottom edge is the pivot line."""
    pic = Pic(STRIP_W, STRIP_H, BG_PPU, 0, STRIP_H)
    ctx = pic.ctx
    width = STRIP_W / BG_PPU

    def ground(x):
        return height + sum(a * math.sin(2 * math.pi * x / width * n + ph) for a, n, ph in bumps)

    pts = [(0.0, 0.0)] + [(width * i / 64, ground(width * i / 64)) for i in range(65)] + [(width, 0.0)]
    tiled(ctx, width, lambda c: flat(c, poly(pts), colour))
    if features:
        # A fresh generator for each copy, so the three copies are the same drawing.
        tiled(ctx, width, lambda c: features(c, ground, random.Random(seed), colour))
    ctx.new_path()
    ctx.move_to(*pts[1])
    for q in pts[2:-1]:
        ctx.line_to(*q)
    ctx.set_source_rgba(*rgba(rim))
    ctx.set_line_width(0.06)
    ctx.stroke()
    return [(name, pic, opts(trim=False, trim_top=True, pivot=(0.0, 0.0)))]


def crown(ctx, x, y, r, colour, lumps=5):
    """A round tree crown of overlapping circles."""
    for k in range(lumps):
        a = math.pi * k / (lumps - 1)
        flat(ctx, circle(x + r * 0.7 * math.cos(a), y + r * 0.35 * math.sin(a), r * 0.55), colour)
    flat(ctx, circle(x, y + r * 0.45, r * 0.6), colour)


def graveyard_near(c, ground, rnd, colour):
    """The graveyard's nearest row: a mausoleum, leaning crosses, a dead bush and a gate lamp."""
    x, g = 3.0, ground(3.0)
    flat(c, rbox(x - 0.9, g - 0.2, x + 0.9, g + 1.3, 0.0), colour)
    flat(c, poly([(x - 1.1, g + 1.3), (x, g + 1.9), (x + 1.1, g + 1.3)]), colour)
    flat(c, rbox(x - 0.05, g + 1.85, x + 0.05, g + 2.3, 0.0), colour)
    flat(c, rbox(x - 0.2, g + 2.05, x + 0.2, g + 2.14, 0.0), colour)
    c.new_path()
    c.arc(x, g + 0.7, 0.3, 0, math.pi)
    c.line_to(x - 0.3, g)
    c.line_to(x + 0.3, g)
    c.close_path()
    c.set_source_rgba(*rgba(mix(colour, "#e59a6a", 0.25)))
    c.fill()
    for cx, lean in ((6.5, 8), (7.6, -12), (11.8, 5), (14.6, -6)):
        c.save()
        c.translate(cx, ground(cx) - 0.1)
        c.rotate(math.radians(lean))
        flat(c, rbox(-0.06, 0.0, 0.06, 1.0, 0.0), colour)
        flat(c, rbox(-0.3, 0.62, 0.3, 0.74, 0.0), colour)
        c.restore()
    bx = 9.6
    for a in (-50, -25, 0, 20, 45):
        rad = math.radians(a)
        line(c, [(bx, ground(bx)), (bx + 0.9 * math.sin(rad), ground(bx) + 0.9 * math.cos(rad))], colour, 0.06)
    lx = 13.2
    flat(c, rbox(lx - 0.04, ground(lx) - 0.1, lx + 0.04, ground(lx) + 1.6, 0.0), colour)
    flat(c, rbox(lx - 0.14, ground(lx) + 1.6, lx + 0.14, ground(lx) + 1.9, 0.03), colour)
    flat(c, rbox(lx - 0.08, ground(lx) + 1.65, lx + 0.08, ground(lx) + 1.85, 0.02), "#ffc35a", 0.8)


def garden_far(c, ground, rnd, colour):
    for k in range(9):
        x = 0.9 + k * 1.75 + rnd.uniform(-0.3, 0.3)
        r = rnd.uniform(0.5, 0.8)
        crown(c, x, ground(x) + r * 0.6, r, colour)


def house(c, x, g, w, h, wall, roof, window, chimney=True):
    flat(c, rbox(x - w / 2, g - 0.2, x + w / 2, g + h, 0.02), wall)
    flat(c, poly([(x - w / 2 - 0.15, g + h), (x, g + h + w * 0.45), (x + w / 2 + 0.15, g + h)]), roof)
    if chimney:
        flat(c, rbox(x + w * 0.2, g + h + 0.1, x + w * 0.32, g + h + w * 0.4, 0.01), roof)
    for wx in (x - w * 0.25, x + w * 0.25):
        flat(c, rbox(wx - 0.12, g + h * 0.45, wx + 0.12, g + h * 0.75, 0.02), window)


def garden_mid(c, ground, rnd, colour):
    wall, roof, window = mix(colour, "#ffffff", 0.18), mix(colour, "#3a2a3a", 0.35), "#f4efc8"
    for k in range(4):
        x = 1.8 + k * 4.0 + rnd.uniform(-0.4, 0.4)
        house(c, x, ground(x), rnd.uniform(1.4, 1.9), rnd.uniform(0.9, 1.3), wall, roof, window)
        t = x + 2.0
        flat(c, rbox(t - 0.06, ground(t) - 0.1, t + 0.06, ground(t) + 0.9, 0.02), roof)
        crown(c, t, ground(t) + 1.2, 0.55, mix(colour, "#000000", 0.1))


def garden_near(c, ground, rnd, colour):
    pale = mix(colour, "#ffffff", 0.55)
    for k in range(64):
        x = k * 0.25 + 0.1
        g = ground(x)
        flat(c, poly([(x - 0.05, g - 0.1), (x + 0.05, g - 0.1), (x + 0.05, g + 0.55), (x, g + 0.63),
                      (x - 0.05, g + 0.55)]), pale)
    flat(c, rbox(-0.1, ground(0) + 0.18, 16.1, ground(0) + 0.24, 0.0), pale)
    for k in range(5):
        x = 1.2 + k * 3.3 + rnd.uniform(-0.3, 0.3)
        r = rnd.uniform(0.45, 0.7)
        crown(c, x, ground(x) + r * 0.2, r, colour)
        for j in range(3):
            fx, fy = x + rnd.uniform(-r, r) * 0.7, ground(x) + r * rnd.uniform(0.2, 0.7)
            flat(c, circle(fx, fy, 0.06), "#f2637e" if j % 2 else "#f7d14a")


def skyline(c, ground, rnd, colour, tall, lit, windows=0.5):
    x = 0.0
    while x < 15.8:
        w = rnd.uniform(0.8, 1.6)
        h = rnd.uniform(*tall)
        g = ground(x + w / 2)
        flat(c, rbox(x, g - 0.2, x + w - 0.08, g + h, 0.0), colour)
        if rnd.random() < 0.3:
            tx = x + w * 0.6
            flat(c, rbox(tx - 0.18, g + h, tx + 0.18, g + h + 0.35, 0.05), colour)
            flat(c, poly([(tx - 0.22, g + h + 0.35), (tx, g + h + 0.52), (tx + 0.22, g + h + 0.35)]), colour)
        for row in range(int(h / 0.3)):
            for col in range(int((w - 0.2) / 0.25)):
                if rnd.random() < windows:
                    wx, wy = x + 0.12 + col * 0.25, g + 0.15 + row * 0.3
                    flat(c, rbox(wx, wy, wx + 0.1, wy + 0.14, 0.0), lit, rnd.uniform(0.5, 1.0))
        x += w


def rooftops_far(c, ground, rnd, colour):
    skyline(c, ground, rnd, colour, (0.8, 2.6), "#6b6a9a", 0.35)


def rooftops_mid(c, ground, rnd, colour):
    skyline(c, ground, rnd, colour, (0.5, 1.6), "#e9c36a", 0.25)


def rooftops_near(c, ground, rnd, colour):
    x = 0.5
    while x < 15.5:
        g = ground(x)
        kind = rnd.randrange(3)
        if kind == 0:  # chimney pots
            flat(c, rbox(x - 0.25, g - 0.1, x + 0.25, g + 0.8, 0.0), colour)
            flat(c, rbox(x - 0.32, g + 0.8, x + 0.32, g + 0.9, 0.0), colour)
            for dx in (-0.12, 0.12):
                flat(c, rbox(x + dx - 0.06, g + 0.9, x + dx + 0.06, g + 1.1, 0.0), colour)
        elif kind == 1:  # an aerial
            line(c, [(x, g), (x, g + 1.8)], colour, 0.05)
            for k, w in enumerate((0.5, 0.4, 0.3)):
                line(c, [(x - w / 2, g + 1.3 + k * 0.18), (x + w / 2, g + 1.3 + k * 0.18)], colour, 0.035)
        else:  # a dormer with a lit window
            flat(c, poly([(x - 0.4, g - 0.1), (x - 0.4, g + 0.5), (x, g + 0.85), (x + 0.4, g + 0.5),
                          (x + 0.4, g - 0.1)]), colour)
            flat(c, rbox(x - 0.14, g + 0.15, x + 0.14, g + 0.5, 0.02), "#ffd36a", 0.85)
        x += rnd.uniform(1.2, 2.4)
    # A washing line between two aerials' worth of roof.
    curve(c, (2.0, ground(2.0) + 1.0), (3.0, ground(2.0) + 0.7), (4.0, ground(4.0) + 0.7), (5.0, ground(5.0) + 1.0),
          colour, 0.025)


def greenhouse_far(c, ground, rnd, colour):
    """The glass wall: iron mullions and arched panes rising over the beds."""
    pane = mix(colour, "#ffffff", 0.5)
    for k in range(8):
        x0 = k * 2.0
        flat(c, rbox(x0 + 0.08, ground(x0 + 1) - 0.2, x0 + 1.92, 4.0, 0.0), pane, 0.45)
        c.new_path()
        c.arc(x0 + 1.0, 4.0, 0.92, 0, math.pi)
        c.set_source_rgba(*rgba(pane, 0.45))
        c.fill()
        line(c, [(x0, 0.0), (x0, 4.95)], colour, 0.1)
        line(c, [(x0 + 1.0, 0.0), (x0 + 1.0, 4.9)], colour, 0.04)
        c.new_path()
        c.arc(x0 + 1.0, 4.0, 1.0, 0, math.pi)
        c.set_source_rgba(*rgba(colour))
        c.set_line_width(0.08)
        c.stroke()
        line(c, [(x0, 2.2), (x0 + 2.0, 2.2)], colour, 0.04)


def greenhouse_mid(c, ground, rnd, colour):
    """Benches of potted plants."""
    leaf = mix(colour, "#9be07a", 0.25)
    for k in range(4):
        x0 = 0.3 + k * 4.0
        g = ground(x0 + 1.5)
        flat(c, rbox(x0, g + 0.7, x0 + 3.2, g + 0.82, 0.0), colour)
        for lx in (x0 + 0.15, x0 + 3.05):
            flat(c, rbox(lx - 0.05, g - 0.1, lx + 0.05, g + 0.8, 0.0), colour)
        for j in range(4):
            px = x0 + 0.4 + j * 0.8
            flat(c, poly([(px - 0.18, g + 1.15), (px + 0.18, g + 1.15), (px + 0.13, g + 0.82), (px - 0.13, g + 0.82)]),
                 colour)
            h = rnd.uniform(0.35, 0.8)
            for a in (-40, -15, 15, 40):
                ex = px + h * math.sin(math.radians(a)) * 0.8
                flat(c, ellipse((px + ex) / 2, g + 1.15 + h * 0.5, 0.09, h * 0.5, -a * 0.8), leaf)
        line(c, [(x0 + 3.5, g), (x0 + 3.5, g + 2.4)], colour, 0.06)


def greenhouse_near(c, ground, rnd, colour):
    """Big leaves: palm fronds and split leaves close to the path."""
    for k in range(5):
        x = 1.0 + k * 3.2 + rnd.uniform(-0.4, 0.4)
        g = ground(x)
        top = (x + rnd.uniform(-0.3, 0.3), g + rnd.uniform(1.3, 2.0))
        line(c, [(x, g - 0.1), top], colour, 0.08)
        for a in range(-70, 80, 28):
            rad = math.radians(a + 90)
            tip = (top[0] + 1.0 * math.cos(rad), top[1] + 0.7 * math.sin(rad) - 0.3)
            mid = ((top[0] + tip[0]) / 2, (top[1] + tip[1]) / 2 + 0.15)
            flat(c, blob([top, (mid[0] - 0.12, mid[1] + 0.1), tip, (mid[0] + 0.12, mid[1] - 0.1)]), colour)
        lx = x + 1.5
        flat(c, blob([(lx, ground(lx)), (lx - 0.45, ground(lx) + 0.5), (lx - 0.1, ground(lx) + 0.95),
                      (lx + 0.4, ground(lx) + 0.55)]), colour)


def temple_far(c, ground, rnd, colour):
    pale = mix(colour, "#ffffff", 0.35)
    for k in range(4):
        x = 1.5 + k * 4.0 + rnd.uniform(-0.5, 0.5)
        h = rnd.uniform(1.8, 2.8)
        flat(c, poly([(x - 2.2, ground(x) - 0.2), (x - 0.35, ground(x) + h), (x, ground(x) + h + 0.1),
                      (x + 0.35, ground(x) + h - 0.05), (x + 2.3, ground(x) - 0.2)]), colour)
        flat(c, poly([(x - 0.35, ground(x) + h), (x, ground(x) + h + 0.1), (x + 0.35, ground(x) + h - 0.05),
                      (x + 0.2, ground(x) + h - 0.3), (x, ground(x) + h - 0.2), (x - 0.2, ground(x) + h - 0.35)]), pale)


def pagoda(c, x, g, colour, floors=3):
    y = g - 0.1
    w = 1.0
    for f in range(floors):
        flat(c, rbox(x - w * 0.35, y, x + w * 0.35, y + 0.42, 0.0), colour)
        y += 0.42
        flat(c, poly([(x - w * 0.75, y + 0.08), (x - w * 0.55, y), (x + w * 0.55, y), (x + w * 0.75, y + 0.08),
                      (x + w * 0.4, y + 0.2), (x - w * 0.4, y + 0.2)]), colour)
        y += 0.2
        w *= 0.8
    line(c, [(x, y), (x, y + 0.5)], colour, 0.05)


def pine(c, x, g, colour, h):
    line(c, [(x, g - 0.1), (x + 0.1, g + h)], colour, 0.12)
    for k, (dx, dy, r) in enumerate(((-0.4, 0.75, 0.45), (0.45, 0.9, 0.4), (0.0, 1.1, 0.5))):
        flat(c, ellipse(x + dx, g + h * dy, r, r * 0.35), colour)


def temple_mid(c, ground, rnd, colour):
    pagoda(c, 3.0, ground(3.0), colour)
    pine(c, 6.0, ground(6.0), colour, 1.9)
    # A torii gate.
    x, g = 9.5, ground(9.5)
    for dx in (-0.6, 0.6):
        flat(c, rbox(x + dx - 0.07, g - 0.1, x + dx + 0.07, g + 1.5, 0.0), colour)
    flat(c, poly([(x - 1.0, g + 1.55), (x + 1.0, g + 1.55), (x + 0.9, g + 1.7), (x - 0.9, g + 1.7)]), colour)
    flat(c, rbox(x - 0.8, g + 1.25, x + 0.8, g + 1.34, 0.0), colour)
    pine(c, 12.5, ground(12.5), colour, 1.5)
    pagoda(c, 14.6, ground(14.6), colour, 2)


def temple_near(c, ground, rnd, colour):
    """Bamboo stalks and a blossoming branch."""
    light = mix(colour, "#ffffff", 0.15)
    for k in range(7):
        x = 0.6 + k * 2.2 + rnd.uniform(-0.3, 0.3)
        h = rnd.uniform(2.5, 4.5)
        flat(c, rbox(x - 0.07, ground(x) - 0.1, x + 0.07, ground(x) + h, 0.03), colour)
        for j in range(1, int(h / 0.6) + 1):
            line(c, [(x - 0.09, ground(x) + j * 0.6), (x + 0.09, ground(x) + j * 0.6)], light, 0.03)
        for j in range(3):
            lx, ly = x + 0.05, ground(x) + h - 0.3 - j * 0.5
            side = 1 if j % 2 else -1
            flat(c, ellipse(lx + side * 0.28, ly - 0.05, 0.28, 0.05, side * -20), colour)
    base = (11.0, ground(11.0))
    curve(c, base, (11.3, 2.8), (12.8, 3.6), (14.5, 3.8), colour, 0.1)
    for x, y in ((12.2, 3.3), (13.0, 3.6), (13.8, 3.75), (14.4, 3.85), (12.7, 3.75)):
        flat(c, circle(x, y, 0.13), "#f3b6c8")
        flat(c, circle(x, y, 0.05), "#e07a98")


# --- Decoration: static pieces standing on the surface, pivot at the foot ----------------------------------

def decor(name, w, h, draw):
    pic = Pic(w, h, PPU, w / 2, h - 30)
    draw(pic.ctx)
    return [(name, pic, opts())]


def tombstone(ctx):
    part(ctx, poly([(-0.26, -0.06), (-0.26, 0.42), (0.0, 0.6), (0.26, 0.42), (0.26, -0.06)]), "#8d8597", "#6b6478",
         0.05, OW)
    part(ctx, rbox(-0.05, 0.2, 0.05, 0.5, 0.01), "#6b6478", None, 0, 0.0)
    part(ctx, rbox(-0.14, 0.36, 0.14, 0.43, 0.01), "#6b6478", None, 0, 0.0)
    line(ctx, [(0.12, 0.1), (0.17, 0.2), (0.13, 0.27)], OUTLINE, 0.015)
    part(ctx, blob([(-0.3, -0.04), (-0.2, 0.07), (-0.05, 0.03), (0.1, 0.08), (0.3, -0.03)]), MOSS, MOSS_SHADE, 0.02,
         0.02)


def candles(ctx):
    for x, h in ((-0.16, 0.3), (0.0, 0.45), (0.15, 0.22)):
        part(ctx, rbox(x - 0.05, -0.04, x + 0.05, h, 0.02), "#efe6cf", "#cfc2a0", 0.02, OW)
        ctx.save()
        ctx.translate(x, h + 0.02)
        glow(ctx, 0.02, 0.16, "#ffc35a", 0.5)
        ctx.restore()
        part(ctx, blob([(x, h + 0.16), (x - 0.035, h + 0.04), (x, h + 0.01), (x + 0.035, h + 0.04)]), "#ffd36a",
             "#f08a3c", 0.01, 0.015)


def gnome(ctx):
    part(ctx, rbox(-0.16, -0.04, 0.16, 0.3, 0.08), "#4a78c2", "#345a98", 0.03, OW)
    part(ctx, blob([(-0.12, 0.36), (0.0, 0.1), (0.12, 0.36), (0.0, 0.44)]), "#f4f1e6", "#d9d4c3", 0.02, OW)
    part(ctx, circle(0, 0.44, 0.1), "#f2c6a0", "#d8a27a", 0.02, OW)
    part(ctx, poly([(-0.14, 0.48), (0.14, 0.48), (0.06, 0.78), (0.12, 0.86), (0.0, 0.8)]), "#d9463c", "#a93028", 0.03,
         OW)
    flat(ctx, circle(0.0, 0.44, 0.03), "#e07a6a")
    for x in (-0.045, 0.045):
        flat(ctx, circle(x, 0.48, 0.015), OUTLINE)


def flowerpot(ctx):
    for a, col in ((-25, "#f2637e"), (0, "#f7d14a"), (25, "#b77cf0")):
        tip = (0.4 * math.sin(math.radians(a)), 0.25 + 0.35 * math.cos(math.radians(a)))
        line(ctx, [(0, 0.25), tip], "#4e9a36", 0.03)
        for k in range(5):
            t = 2 * math.pi * k / 5
            part(ctx, circle(tip[0] + 0.05 * math.cos(t), tip[1] + 0.05 * math.sin(t), 0.04), col, None, 0, 0.015)
        flat(ctx, circle(tip[0], tip[1], 0.03), "#fff0a8")
    part(ctx, poly([(-0.2, 0.3), (0.2, 0.3), (0.15, -0.04), (-0.15, -0.04)]), "#c8643c", "#9c4a2a", 0.03, OW)
    part(ctx, rbox(-0.22, 0.24, 0.22, 0.32, 0.02), "#d87a4c", "#9c4a2a", 0.01, OW)


def chimney(ctx):
    part(ctx, rbox(-0.22, -0.06, 0.22, 0.9, 0.01), "#8e4a3c", "#6e3529", 0.04, OW)
    for row in range(6):
        y = 0.05 + row * 0.15
        off = 0.07 if row % 2 else -0.07
        line(ctx, [(-0.2, y), (0.2, y)], "#5a2d24", 0.012)
        line(ctx, [(off, y), (off, y + 0.15)], "#5a2d24", 0.012)
    part(ctx, rbox(-0.28, 0.88, 0.28, 0.98, 0.01), "#6a7386", "#4b5263", 0.01, OW)
    for x in (-0.1, 0.1):
        part(ctx, rbox(x - 0.06, 0.98, x + 0.06, 1.16, 0.02), "#b8674a", "#8e4a3c", 0.01, OW)


def antenna(ctx):
    part(ctx, rbox(-0.025, -0.04, 0.025, 1.5, 0.01), "#8c95a6", "#6a7386", 0.01, OW)
    for k, w in enumerate((0.5, 0.42, 0.34, 0.26)):
        y = 1.0 + k * 0.13
        part(ctx, rbox(-w, y - 0.015, w, y + 0.015, 0.01), "#8c95a6", None, 0, 0.02)
    part(ctx, poly([(-0.15, -0.04), (0.15, -0.04), (0.03, 0.12), (-0.03, 0.12)]), "#6a7386", "#4b5263", 0.01, OW)
    flat(ctx, circle(0, 1.56, 0.04), "#e8643c")


def fern(ctx):
    for a in (-60, -35, -12, 12, 35, 60):
        rad = math.radians(a)
        tip = (0.5 * math.sin(rad), 0.3 + 0.45 * math.cos(rad))
        mid = (tip[0] * 0.5, 0.3 + (tip[1] - 0.3) * 0.6)
        part(ctx, blob([(0, 0.28), (mid[0] - 0.06, mid[1] + 0.04), tip, (mid[0] + 0.06, mid[1] - 0.04)]), "#5fb84a",
             "#3f8a32", 0.02, OW)
    part(ctx, poly([(-0.2, 0.32), (0.2, 0.32), (0.14, -0.04), (-0.14, -0.04)]), "#c98f5a", "#a06d3f", 0.03, OW)


def cactus(ctx):
    part(ctx, capsule((0, 0.2), (0, 0.62), 0.1), "#5aa860", "#3f8048", 0.03, OW)
    part(ctx, capsule((0.06, 0.4), (0.2, 0.52), 0.045), "#5aa860", "#3f8048", 0.015, OW)
    part(ctx, capsule((-0.06, 0.32), (-0.18, 0.45), 0.04), "#5aa860", "#3f8048", 0.015, OW)
    part(ctx, circle(0, 0.74, 0.05), "#f2637e", "#c84a62", 0.01, OW)
    part(ctx, poly([(-0.16, 0.22), (0.16, 0.22), (0.12, -0.04), (-0.12, -0.04)]), "#d87a4c", "#9c4a2a", 0.03, OW)


def lantern(ctx):
    stone, shade = "#a9a296", "#837c71"
    part(ctx, rbox(-0.2, -0.04, 0.2, 0.08, 0.02), stone, shade, 0.02, OW)
    part(ctx, rbox(-0.06, 0.08, 0.06, 0.45, 0.01), stone, shade, 0.02, OW)
    part(ctx, rbox(-0.18, 0.45, 0.18, 0.52, 0.01), stone, shade, 0.01, OW)
    part(ctx, rbox(-0.13, 0.52, 0.13, 0.76, 0.01), stone, shade, 0.02, OW)
    flat(ctx, rbox(-0.07, 0.56, 0.07, 0.72, 0.01), "#ffd36a")
    part(ctx, poly([(-0.3, 0.76), (0.3, 0.76), (0.12, 0.9), (-0.12, 0.9)]), stone, shade, 0.02, OW)
    part(ctx, circle(0, 0.95, 0.05), stone, shade, 0.01, OW)


def bamboo(ctx):
    for x, h in ((-0.15, 1.5), (0.02, 1.9), (0.16, 1.2)):
        part(ctx, rbox(x - 0.045, -0.04, x + 0.045, h, 0.02), "#8fbf5a", "#6a9a3e", 0.02, OW)
        for j in range(1, int(h / 0.35) + 1):
            line(ctx, [(x - 0.05, j * 0.35), (x + 0.05, j * 0.35)], "#4c7a2c", 0.015)
        for side in (-1, 1):
            part(ctx, ellipse(x + side * 0.15, h - 0.1, 0.15, 0.035, side * -25), "#6fae48", "#4c7a2c", 0.01, 0.02)


DECOR = {"Graveyard": (("Tombstone", 160, 180, tombstone), ("Candles", 140, 160, candles)),
         "Garden": (("Gnome", 120, 230, gnome), ("Flowerpot", 200, 190, flowerpot)),
         "Rooftops": (("Chimney", 150, 290, chimney), ("Antenna", 230, 380, antenna)),
         "Greenhouse": (("Fern", 240, 210, fern), ("Cactus", 120, 220, cactus)),
         "Temple": (("Lantern", 150, 260, lantern), ("Bamboo", 160, 450, bamboo))}


def decor_template(theme, piece):
    return {"object": {"name": piece, "components": [{
        "component": "SpriteRenderer", "sprite": "Decor/%s/%s" % (theme, piece), "sortingLayerName": "Ground",
        "sortingOrder": -1}]}}


# --- The themes -------------------------------------------------------------------------------------------

# Theme: (top strip, body pattern, cap style, board style, post style, sky stops, light, three layers)
# where each layer is (name, colour, rim, height, bumps, features). The layers' colours are those the
# stage tool fills on below them (THEMES in tools/stages/make_stage.py).
THEMES = {
    "Garden": (garden_top, pebbles, "grass", "plank", "picket",
               ((0, "#5fb0e6"), (0.6, "#a8d8f0"), (1, "#fdf1c7")),
               lambda n: sun(n, "#fff4c2", "#f5d978", "#fff0a0", 0.55),
               (("Far", "#9cc3c9", "#b4d6d8", 1.6, ((0.35, 2, 0.4), (0.15, 5, 1.3)), garden_far),
                ("Mid", "#6f9c6a", "#86b27e", 1.0, ((0.2, 3, 0.9), (0.08, 7, 0.1)), garden_mid),
                ("Near", "#3f6b44", "#558a58", 0.6, ((0.12, 4, 0.2),), garden_near))),
    "Rooftops": (rooftops_top, bricks, "tiles", "scaffold", "pole",
                 ((0, "#070a1f"), (0.55, "#1b2150"), (1, "#3d3f72")),
                 crescent,
                 (("Far", "#232a4a", "#2f3760", 1.4, ((0.1, 3, 0.4),), rooftops_far),
                  ("Mid", "#1a1d36", "#262a4a", 0.9, ((0.1, 2, 1.0),), rooftops_mid),
                  ("Near", "#121327", "#1d1f3a", 0.6, ((0.2, 5, 0.3), (0.1, 9, 1.1)), rooftops_near))),
    "Greenhouse": (greenhouse_top, beds, "glass", "slats", "iron",
                   ((0, "#3f8a74"), (0.5, "#8fc9b1"), (1, "#eef0d0")),
                   lambda n: sun(n, "#fffbe6", "#f3ecc0", "#ffffff", 0.5),
                   (("Far", "#7fae9a", "#9cc6b2", 0.6, ((0.05, 2, 0.4),), greenhouse_far),
                    ("Mid", "#4f7f63", "#64977a", 0.8, ((0.06, 3, 0.2),), greenhouse_mid),
                    ("Near", "#2e5440", "#3f6b54", 0.6, ((0.15, 4, 0.9),), greenhouse_near))),
    "Temple": (temple_top, blocks, "stone", "lacquer", "lacquer",
               ((0, "#5a3f70"), (0.5, "#d9808a"), (1, "#ffd8a0")),
               lambda n: sun(n, "#fff0d0", "#f6d0a0", "#ffe0b0", 0.75, 224),
               (("Far", "#c9a3a8", "#dbb9b8", 1.2, ((0.3, 2, 0.1), (0.1, 5, 1.7)), temple_far),
                ("Mid", "#8a5f6e", "#a07482", 0.9, ((0.15, 3, 0.6),), temple_mid),
                ("Near", "#4f3645", "#654656", 0.6, ((0.1, 4, 1.4),), temple_near))),
}


def theme(name):
    top, pattern, cap_style, board_style, post_style, stops, light, layers = THEMES[name]
    p = PALETTES[name]
    t, b = "Terrain/%s/" % name, "Backgrounds/%s/" % name
    out = top_strip(t + "Top", p, top) + body(t + "Body", p, pattern) + cap(t + "Cap", p, cap_style)
    out += stage.pit_shade(t + "PitShade", p["deep"]) + pit_wall(t + "PitWall", p)
    out += board(t + "Board", p, board_style) + post(t + "Post", p, post_style)
    base, shade, thick = ROPES[name]
    out += stage.rope(t + "Rope", (base, shade), thick) + stage.rope_knot(t + "RopeKnot", (base, shade))
    out += stage.bounce_gate(t + "BounceGate", GATES[name])
    out += stage.sky(b + "Sky", stops) + light(b + "Light")
    for seed, (layer, colour, rim, height, bumps, features) in enumerate(layers, 1):
        out += strip(b + layer, colour, rim, height, bumps, features, seed)
    return out


def everything():
    # The graveyard's third layer, in front of its hills and graves (tools/art/stage.py).
    out = strip("Backgrounds/Graveyard/Near", "#1f1729", "#32273f", 0.5, ((0.1, 3, 0.5), (0.05, 8, 1.2)),
                graveyard_near, 6)
    for name in THEMES:
        out += theme(name)
    for name, pieces in DECOR.items():
        for piece, w, h, draw in pieces:
            out += decor("Decor/%s/%s" % (name, piece), w, h, draw)
    return out


def gate_animations():
    """Each theme's gate springs as the graveyard's does (tools/art/make_stage_art.py), on its own frames."""
    from make_stage_art import gate_animation  # the stage art's; imported late, it imports us not
    pairs = [gate_animation("Terrain/%s/BounceGate" % name, "BounceGate" + name) for name in THEMES]
    return [clip for clip, _ in pairs], [controller for _, controller in pairs]


def templates():
    return [("Decor/%s/%s" % (name, piece), decor_template(name, piece)) for name, pieces in DECOR.items()
            for piece, _, _, _ in pieces]
