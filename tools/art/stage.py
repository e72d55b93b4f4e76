"""The stage around the hero, first theme (a graveyard at dusk): lands, ropes, boards, the bounce gate,
the end flag, coins, orbs, two plant enemies and their pea, dust and sparkles, three parallax layers.

Each function returns a list of (sprite name, Pic, save options).
"""
import math
import random

import cairo

from artlib import (OUTLINE, Pic, blob, capsule, circle, ellipse, faded_face, flat, line, mix, part, poly, rbox, rgba,
                    source, stitches, curve)

PPU = 200
OW = 0.03

GRASS, GRASS_SHADE, GRASS_DARK = "#7fa35a", "#5d7f41", "#476532"
EARTH, EARTH_SHADE, EARTH_DARK = "#6e5140", "#573e31", "#3f2c25"
STONE, STONE_SHADE = "#8d8597", "#6b6478"
WOOD, WOOD_SHADE, WOOD_DARK = "#a9744a", "#825735", "#5e3d25"
ROPE, ROPE_SHADE = "#d9b77c", "#a98a55"
GOLD, GOLD_SHADE, GOLD_LIGHT = "#f3c64a", "#c99a2e", "#fff0a8"
PLANT, PLANT_SHADE, PLANT_DARK = "#6cbf4a", "#4e9a36", "#3b7a2a"
DANGER, DANGER_SHADE = "#e8643c", "#b84528"
SKY_TOP, SKY_MID, SKY_LOW = "#2a1f45", "#6b3f6e", "#e59a6a"
DEEP = "#1d1420"  # the dark earth under the lands (the stage tool fills with it too)


def opts(**kw):
    return kw


# --- Ground ----------------------------------------------------------------------------------------------

def grass_top():
    """A strip that tiles sideways: grass tufts over an earth lip. The running surface is its pivot line."""
    w, h = 256, 96  # 1.28 x 0.48 units
    pic = Pic(w, h, PPU, 0, 40)  # surface line 40 px from the top
    ctx = pic.ctx
    rnd = random.Random(3)
    width = w / PPU
    # Earth lip under the grass, drawn three times so it tiles.
    for off in (-width, 0, width):
        ctx.save()
        ctx.translate(off, 0)
        part(ctx, rbox(-0.05, -0.26, width + 0.05, 0.02, 0.02), EARTH, EARTH_SHADE, 0.03, OW)
        for k in range(5):
            x = 0.1 + k * 0.26
            flat(ctx, ellipse(x, -0.17 + 0.03 * (k % 2), 0.05, 0.025), EARTH_DARK)
        ctx.restore()
    # Grass band with a tufted top edge; tufts at fixed spacing so the strip repeats.
    tufts = []
    n = 16
    for i in range(n + 1):
        x = i * width / n
        tufts.append((x, 0.05 + (0.07 if i % 2 else 0.0) + rnd.uniform(0, 0.02) * (i % 2)))
    for off in (-width, 0, width):
        pts = [(off - 0.02, -0.08)]
        for i, (x, y) in enumerate(tufts):
            pts.append((off + x - 0.02, y if i % 2 == 0 else y))
        pts.append((off + width + 0.02, -0.08))
        # Scalloped underside where the grass hangs over the earth.
        for i in range(8, -1, -1):
            pts.append((off + i * width / 8, -0.06 - (0.04 if i % 2 else 0.0)))
        part(ctx, poly(pts), GRASS, GRASS_SHADE, 0.03, OW)
        for i in range(0, n, 2):
            x = off + i * width / n + 0.03
            line(ctx, [(x, -0.02), (x + 0.02, 0.04)], GRASS_DARK, 0.012)
    return [("Terrain/GrassTop", pic, opts(trim=False, pivot=(0.0, (h - 40) / h)))]


def puddle_top():
    """Still water over a land, for lands that mirror the hero: a mossy stone lip at the running surface,
    dark water under it with faint ripples and moonlit glints, fading into the earth at its bottom. It
    tiles sideways; the surface line is its pivot line."""
    w, h = 256, 216  # 1.28 x 1.08 units
    top = 16
    pic = Pic(w, h, PPU, 0, top)
    ctx = pic.ctx
    width, depth = w / PPU, (h - top) / PPU
    grad = cairo.LinearGradient(0, 0, 0, -depth)
    for t, c, a in ((0, "#2d3a5e", 0.96), (0.45, "#1f2747", 0.96), (0.8, "#1b1f38", 0.85), (1.0, "#1d1420", 0.0)):
        grad.add_color_stop_rgba(t, *rgba(c)[:3], a)
    ctx.rectangle(0, -depth, width, depth)
    ctx.set_source(grad)
    ctx.fill()
    for off in (-width, 0, width):
        r = random.Random(23)
        for k in range(7):
            x, y = r.uniform(0, width), -r.uniform(0.12, 0.7)
            length = r.uniform(0.12, 0.3)
            line(ctx, [(off + x, y), (off + x + length, y)], "#6f84b8", 0.012, alpha=0.5 * (1 + y / 0.9))
        r = random.Random(29)
        for k in range(4):
            x, y = r.uniform(0.05, width - 0.05), -r.uniform(0.08, 0.35)
            flat(ctx, ellipse(off + x, y, 0.035, 0.008), "#dfe6ff", 0.7)
    # The lip: a strip of wet stone with moss on it, lighter at its edge.
    # Plain bands across the whole width, so nothing marks the seam where the strip repeats.
    flat(ctx, poly([(0, -0.05), (width, -0.05), (width, 0.03), (0, 0.03)]), STONE)
    flat(ctx, poly([(0, -0.05), (width, -0.05), (width, -0.02), (0, -0.02)]), STONE_SHADE)
    line(ctx, [(-0.1, 0.03), (width + 0.1, 0.03)], OUTLINE, OW)
    line(ctx, [(-0.1, -0.05), (width + 0.1, -0.05)], OUTLINE, OW * 0.8)
    for off in (-width, 0, width):
        for k in range(6):
            x = off + 0.08 + k * 0.21
            flat(ctx, ellipse(x, 0.035, 0.06, 0.016), GRASS)
    return [("Terrain/PuddleTop", pic, opts(trim=False, pivot=(0.0, (h - top) / h)))]


def earth_body():
    """The body under a land, tiling sideways and fading out downwards; its top is its pivot line."""
    w, h = 256, 512  # 1.28 x 2.56 units at 200 per unit
    pic = Pic(w, h, PPU, 0, 0)
    ctx = pic.ctx
    width, depth = w / PPU, h / PPU
    grad = cairo.LinearGradient(0, 0, 0, -depth)
    for t, c, a in ((0, EARTH, 1), (0.35, EARTH_SHADE, 1), (0.75, EARTH_DARK, 0.85), (1.0, EARTH_DARK, 0.0)):
        grad.add_color_stop_rgba(t, *rgba(c, a)[:3], a)
    ctx.rectangle(0, -depth, width, depth)
    ctx.set_source(grad)
    ctx.fill()
    rnd = random.Random(11)
    for off in (-width, 0, width):
        for k in range(9):
            x, y = rnd.uniform(0, width), -rnd.uniform(0.15, 1.6)
            fade = 1 - min(1, -y / 1.8)
            part(ctx, blob([(off + x - 0.07, y), (off + x, y + 0.05), (off + x + 0.08, y + 0.01),
                            (off + x + 0.02, y - 0.05)]), STONE, STONE_SHADE, 0.02, 0.015, alpha=fade)
        rnd = random.Random(11)
    # Roots near the top.
    for x0 in (0.2, 0.8):
        line(ctx, [(x0, -0.02), (x0 + 0.05, -0.18), (x0 - 0.02, -0.3)], EARTH_DARK, 0.02)
    return [("Terrain/EarthBody", pic, opts(trim=False, pivot=(0.0, 1.0)))]


def grass_cap():
    """A rounded grassy end for a land's open edges and joints."""
    pic = Pic(120, 160, PPU, 60, 50)
    ctx = pic.ctx
    part(ctx, blob([(-0.2, 0.02), (-0.12, -0.3), (0.0, -0.45), (0.12, -0.3), (0.2, 0.02)]), EARTH, EARTH_SHADE,
         0.03, OW)
    part(ctx, blob([(-0.24, 0.0), (-0.18, 0.12), (-0.08, 0.08), (0.0, 0.16), (0.1, 0.08), (0.2, 0.13),
                    (0.24, -0.02), (0.1, -0.1), (-0.1, -0.1)]), GRASS, GRASS_SHADE, 0.03, OW)
    return [("Terrain/GrassCap", pic, opts())]


def pit_shade(name="Terrain/PitShade", deep=DEEP):
    """The darkness of a pit: clear at the top, where the backdrop still shows between the lands, and the
    deep colour from two thirds down. Stretched over a gap; its top is its pivot line."""
    w, h = 16, 256  # 0.08 x 1.28 units, stretched by the stage
    pic = Pic(w, h, PPU, 0, 0)
    ctx = pic.ctx
    depth = h / PPU
    grad = cairo.LinearGradient(0, 0, 0, -depth)
    for t, a in ((0, 0.0), (0.25, 0.55), (0.5, 0.88), (0.68, 1.0), (1.0, 1.0)):
        grad.add_color_stop_rgba(t, *rgba(deep)[:3], a)
    ctx.rectangle(0, -depth, w / PPU, depth)
    ctx.set_source(grad)
    ctx.fill()
    return [(name, pic, opts(trim=False, pivot=(0.0, 1.0)))]


def pit_wall():
    """The earth face where a land ends over a pit, for its right end (mirrored for a left end): a lit lip
    under the grass, the face in shade with a few stones, sinking into the dark. Its top-left corner, the
    land's end on the running surface, is the pivot."""
    w, h = 64, 512  # 0.32 x 2.56 units
    pic = Pic(w, h, PPU, 0, 0)
    ctx = pic.ctx
    width, depth = w / PPU, h / PPU
    face = [(0.0, 0.0), (0.16, -0.05), (0.2, -0.4), (0.14, -0.9), (0.19, -1.5), (0.12, -2.1), (0.16, -depth),
            (0.0, -depth)]
    faded_face(ctx, face, ((0, EARTH_SHADE), (0.3, EARTH_DARK), (0.7, DEEP), (1.0, DEEP)), depth)
    rnd = random.Random(21)
    for k in range(5):
        x, y = rnd.uniform(0.03, 0.11), -rnd.uniform(0.2, 1.3)
        fade = 1 - min(1, -y / 1.5)
        part(ctx, blob([(x - 0.04, y), (x, y + 0.03), (x + 0.05, y), (x + 0.01, y - 0.03)]), STONE_SHADE,
             EARTH_DARK, 0.015, 0.012, alpha=fade)
    del width
    return [("Terrain/PitWall", pic, opts(trim=False, pivot=(0.0, 1.0)))]


def rope(name="Terrain/Rope", colours=(ROPE, ROPE_SHADE), thick=0.035):
    """A twisted rope segment that tiles sideways; its middle line is the pivot line. The other themes
    twist their own colours."""
    base, shade = colours
    w, h = 96, 40
    pic = Pic(w, h, PPU, 0, h / 2)
    ctx = pic.ctx
    width = w / PPU
    for off in (-width, 0, width):
        part(ctx, rbox(off - 0.01, -thick, off + width + 0.01, thick, 0.03), base, shade, 0.02, 0.022)
    for off in (-width, 0, width):
        for k in range(4):
            x = off + k * width / 4
            line(ctx, [(x, -thick), (x + 0.08, thick)], shade, 0.018)
    return [(name, pic, opts(trim=False, pivot=(0.0, 0.5)))]


def rope_knot(name="Terrain/RopeKnot", colours=(ROPE, ROPE_SHADE)):
    base, shade = colours
    pic = Pic(120, 140, PPU, 60, 60)
    ctx = pic.ctx
    part(ctx, capsule((-0.04, -0.05), (-0.09, -0.22), 0.03, 0.022), base, shade, 0.015, 0.022)
    part(ctx, capsule((0.03, -0.05), (0.07, -0.2), 0.03, 0.022), base, shade, 0.015, 0.022)
    part(ctx, ellipse(0, 0, 0.1, 0.08), base, shade, 0.03, 0.025)
    line(ctx, [(-0.06, 0.04), (0.05, -0.05)], shade, 0.02)
    line(ctx, [(-0.02, 0.07), (0.07, -0.01)], shade, 0.016)
    return [(name, pic, opts())]


def rope_post():
    """A leaning wooden post that a rope's end can be tied to; pivot at its top, where the rope hangs."""
    pic = Pic(100, 460, PPU, 50, 40)
    ctx = pic.ctx
    part(ctx, poly([(-0.08, 0.04), (0.07, 0.06), (0.09, -2.0), (-0.1, -2.0)]), WOOD, WOOD_SHADE, 0.04, OW)
    for y in (-0.4, -0.9, -1.5):
        line(ctx, [(-0.05, y), (0.04, y - 0.08)], WOOD_DARK, 0.014)
    part(ctx, rbox(-0.1, -0.08, 0.1, 0.04, 0.03), ROPE, ROPE_SHADE, 0.02, 0.022)
    return [("Terrain/RopePost", pic, opts())]


def board():
    """A floating plank with nailed ends: a sliced sprite, so its middle stretches with the board."""
    w, h = 320, 92  # 1.6 x 0.46 units
    pic = Pic(w, h, PPU, 0, 14)
    ctx = pic.ctx
    width = w / PPU
    part(ctx, rbox(0.02, -0.3, width - 0.02, -0.01, 0.05), WOOD, WOOD_SHADE, 0.05, OW)
    line(ctx, [(0.12, -0.15), (width - 0.12, -0.15)], WOOD_SHADE, 0.012)
    for x in (0.3, 0.62, 1.0, 1.3):
        curve(ctx, (x, -0.08), (x + 0.05, -0.11), (x + 0.03, -0.2), (x + 0.09, -0.23), WOOD_DARK, 0.01)
    # Metal ends with nails.
    for x0 in (0.02, width - 0.16):
        part(ctx, rbox(x0, -0.31, x0 + 0.14, -0.0, 0.03), STONE, STONE_SHADE, 0.02, OW)
        for y in (-0.08, -0.23):
            flat(ctx, circle(x0 + 0.07, y, 0.022), OUTLINE)
    # Hanging moss under the plank.
    for x in (0.45, 0.9, 1.2):
        part(ctx, blob([(x - 0.06, -0.3), (x + 0.06, -0.3), (x + 0.02, -0.4), (x - 0.02, -0.38)]), GRASS,
             GRASS_SHADE, 0.015, 0.02)
    return [("Terrain/Board", pic, opts(trim=False, pivot=(0.0, (h - 14) / h), border=[40, 0, 40, 0]))]


GATE = {"arch": ("#4fb8b0", "#3a8f89"), "foot": (STONE, STONE_SHADE), "spring": ("#cfd4dc", "#9aa1ad"),
        "dots": "#f4f1e6"}


def bounce_gate(prefix="Terrain/BounceGate", colours=GATE):
    """A springy arch; the hero passes through its middle. Three frames: rest, squashed, sprung. The other
    themes paint it in their own colours (never red-orange: it helps the hero)."""
    out = []
    for name, sq in (("Idle", 1.0), ("Squash", 0.82), ("Spring", 1.12)):
        pic = Pic(360, 420, PPU, 180, 380)
        ctx = pic.ctx
        ctx.save()
        ctx.scale(1 / math.sqrt(sq), sq)
        # Posts with coiled springs.
        for x in (-0.62, 0.62):
            part(ctx, rbox(x - 0.1, 0.0, x + 0.1, 0.16, 0.03), *colours["foot"], 0.02, OW)
            for k in range(5):
                y = 0.22 + k * 0.13
                part(ctx, ellipse(x, y, 0.1, 0.045), *colours["spring"], 0.015, 0.022)
        # The arch: a thick curved band with bright studs.
        ctx.new_path()
        for r, colour, width in ((0.7, OUTLINE, 0.24), (0.7, colours["arch"][0], 0.18)):
            ctx.new_path()
            ctx.arc(0, 0.9, r, 0, math.pi)
            source(ctx, colour)
            ctx.set_line_width(width)
            ctx.set_line_cap(cairo.LINE_CAP_BUTT)
            ctx.stroke()
        ctx.new_path()
        ctx.arc(0, 0.9, 0.66, math.radians(20), math.radians(160))
        source(ctx, colours["arch"][1])
        ctx.set_line_width(0.06)
        ctx.stroke()
        for a in range(15, 180, 30):
            p0 = (0.7 * math.cos(math.radians(a)), 0.9 + 0.7 * math.sin(math.radians(a)))
            flat(ctx, circle(p0[0], p0[1], 0.045), colours["dots"])
        # Arrow in the middle: the way it throws.
        part(ctx, poly([(-0.18, 1.55), (0.12, 1.55), (0.12, 1.62), (0.26, 1.52), (0.12, 1.42), (0.12, 1.49),
                        (-0.18, 1.49)]), "#f4f1e6", "#cfc6b0", 0.01, 0.02)
        ctx.restore()
        out.append((prefix + name, pic, opts()))
    return out


def end_flag():
    """The end point: a cemetery gate post with a waving brain flag, four frames."""
    out = []
    for i in range(4):
        pic = Pic(400, 720, PPU, 100, 680)
        ctx = pic.ctx
        part(ctx, rbox(-0.16, 0.0, 0.16, 0.22, 0.04), STONE, STONE_SHADE, 0.03, OW)
        part(ctx, rbox(-0.05, 0.2, 0.05, 3.0, 0.03), "#7a6f88", "#5d536b", 0.03, OW)
        part(ctx, circle(0, 3.04, 0.09), GOLD, GOLD_SHADE, 0.02, OW)
        ph = 2 * math.pi * i / 4
        pts = []
        for k in range(7):
            t = k / 6
            x = 0.05 + t * 1.25
            pts.append((x, 2.9 + 0.09 * math.sin(ph + t * 4) * t))
        bottom = [(x, y - 0.72 + 0.04 * t) for (x, y), t in zip(reversed(pts), [1 - k / 6 for k in range(7)])]
        flag = pts + [(1.3 + 0.02, 2.54 + 0.08 * math.sin(ph + 4)), ] + bottom
        part(ctx, poly(flag), "#8e3b5c", "#6c2a45", 0.05, OW)
        # A brain on the flag.
        cx, cy = 0.66, 2.55 + 0.06 * math.sin(ph + 2)
        part(ctx, blob([(cx - 0.2, cy), (cx - 0.12, cy + 0.14), (cx + 0.03, cy + 0.17), (cx + 0.19, cy + 0.1),
                        (cx + 0.21, cy - 0.06), (cx + 0.05, cy - 0.12), (cx - 0.14, cy - 0.1)]), "#f2a7b8",
             "#d07d93", 0.03, 0.022)
        curve(ctx, (cx - 0.12, cy + 0.02), (cx - 0.05, cy + 0.1), (cx + 0.02, cy - 0.05), (cx + 0.12, cy + 0.05),
              "#b05a73", 0.018)
        line(ctx, [(cx, cy + 0.15), (cx, cy - 0.1)], "#b05a73", 0.016)
        out.append(("Terrain/EndFlag%d" % i, pic, opts()))
    return out


# --- Pickups ---------------------------------------------------------------------------------------------

def coins():
    """Six frames of a spinning coin, 0.5 units across."""
    out = []
    for i in range(6):
        pic = Pic(128, 128, PPU, 64, 64)
        ctx = pic.ctx
        k = math.cos(math.pi * i / 6)
        sx = max(0.12, abs(k))
        r = 0.24
        edge = 0.05 * (1 - sx)
        if edge > 0.005:
            part(ctx, ellipse(edge * (1 if k >= 0 else -1), 0, r * sx, r), GOLD_SHADE, None, 0, OW)
        part(ctx, ellipse(0, 0, r * sx, r), GOLD, GOLD_SHADE, 0.03, OW)
        if sx > 0.35:
            ctx.save()
            ctx.scale(sx if k >= 0 else -sx, 1)
            ctx.new_path()
            ctx.arc(0, 0, 0.16, 0, 2 * math.pi)
            source(ctx, GOLD_SHADE)
            ctx.set_line_width(0.025)
            ctx.stroke()
            # A tiny skull stamp.
            flat(ctx, blob([(-0.08, 0.03), (0.0, 0.1), (0.08, 0.03), (0.05, -0.06), (-0.05, -0.06)]), GOLD_SHADE)
            flat(ctx, circle(-0.032, 0.02, 0.022), GOLD)
            flat(ctx, circle(0.032, 0.02, 0.022), GOLD)
            ctx.restore()
        flat(ctx, ellipse(-0.09 * sx, 0.11, 0.035 * sx, 0.05, 0), GOLD_LIGHT)
        out.append(("Pickups/Coin%d" % i, pic, opts()))
    return out


ORBS = {
    "Shield": ("#5cc8f0", "#3a94c4"),
    "SuperRun": ("#ff9a3c", "#d86a1e"),
    "Magnet": ("#b77cf0", "#8a52c4"),
}


def orbs():
    out = []
    for kind, (base, shade) in ORBS.items():
        pic = Pic(180, 180, PPU, 90, 90)
        ctx = pic.ctx
        part(ctx, circle(0, 0, 0.3), base, shade, 0.06, OW)
        flat(ctx, circle(0, 0, 0.22), mix(base, "#ffffff", 0.25))
        if kind == "Shield":
            part(ctx, poly([(-0.12, 0.12), (0.0, 0.16), (0.12, 0.12), (0.1, -0.03), (0.0, -0.15), (-0.1, -0.03)]),
                 "#f4f1e6", "#cfc6b0", 0.02, 0.022)
            line(ctx, [(0, 0.13), (0, -0.11)], shade, 0.02)
        elif kind == "SuperRun":
            part(ctx, poly([(0.04, 0.17), (-0.1, -0.01), (0.0, -0.01), (-0.05, -0.17), (0.11, 0.04), (0.01, 0.04)]),
                 "#fff3c4", "#f3c64a", 0.02, 0.022)
        else:
            ctx.new_path()
            ctx.arc(0, 0.01, 0.1, math.pi, 2 * math.pi)
            source(ctx, OUTLINE)
            ctx.set_line_width(0.11)
            ctx.stroke()
            ctx.new_path()
            ctx.arc(0, 0.01, 0.1, math.pi, 2 * math.pi)
            source(ctx, "#e04848")
            ctx.set_line_width(0.065)
            ctx.stroke()
            ctx.scale(1, -1)
            for x in (-0.1, 0.1):
                part(ctx, rbox(x - 0.033, -0.09, x + 0.033, -0.01, 0.005), "#dfe3ea", None, 0, 0.022)
            ctx.scale(1, -1)
        flat(ctx, ellipse(-0.12, 0.15, 0.06, 0.035, 35), "#ffffff", 0.8)
        out.append(("Pickups/Orb" + kind, pic, opts()))
    # A soft glow ring shown behind every orb and pulsed by its clip.
    pic = Pic(240, 240, PPU, 120, 120)
    grad = cairo.RadialGradient(0, 0, 0.2, 0, 0, 0.58)
    grad.add_color_stop_rgba(0, 1, 1, 1, 0.75)
    grad.add_color_stop_rgba(1, 1, 1, 1, 0)
    pic.ctx.arc(0, 0, 0.58, 0, 2 * math.pi)
    pic.ctx.set_source(grad)
    pic.ctx.fill()
    out.append(("Pickups/OrbGlow", pic, opts(trim=False)))
    return out


# --- Plants ----------------------------------------------------------------------------------------------

def leaves(ctx, spread=1.0):
    for sx in (-1, 1):
        part(ctx, blob([(0.0, 0.04), (sx * 0.22 * spread, 0.12), (sx * 0.42 * spread, 0.06),
                        (sx * 0.3 * spread, -0.02), (sx * 0.1, -0.01)]), PLANT, PLANT_SHADE, 0.03, OW)
        line(ctx, [(0.0, 0.03), (sx * 0.32 * spread, 0.06)], PLANT_DARK, 0.014)


def pea_shooter_frame(bob=0.0, squash=1.0, snout=1.0, recoil=0.0, wilt=0.0, eye="normal"):
    """The pea shooter faces left, towards the coming hero; its pivot is at its root."""
    pic = Pic(340, 400, PPU, 190, 360)
    ctx = pic.ctx
    part(ctx, ellipse(0, 0.02, 0.3, 0.06), EARTH, EARTH_SHADE, 0.02, OW)
    stalk_top = (0.05 * wilt + recoil * 0.3, 0.7 - 0.35 * wilt + bob)
    part(ctx, capsule((0.0, 0.05), stalk_top, 0.055, 0.05), PLANT_DARK, PLANT_SHADE, 0.02, OW)
    leaves(ctx, 1.0 - 0.3 * wilt)
    ctx.save()
    ctx.translate(stalk_top[0], stalk_top[1] + 0.18)
    ctx.rotate(math.radians(-60 * wilt - 12 * recoil))
    ctx.scale(1 / math.sqrt(squash), squash)
    # Leaf crest at the back of the head.
    part(ctx, blob([(0.18, 0.1), (0.38, 0.22), (0.42, 0.12), (0.3, 0.0)]), PLANT_SHADE, PLANT_DARK, 0.02, OW)
    # Snout pointing left with its mouth ring.
    sl = 0.26 * snout
    part(ctx, capsule((-0.05, 0.0), (-0.12 - sl, 0.02), 0.11, 0.085), PLANT, PLANT_SHADE, 0.03, OW)
    part(ctx, ellipse(-0.14 - sl, 0.02, 0.05, 0.1), PLANT_SHADE, PLANT_DARK, 0.02, OW)
    flat(ctx, ellipse(-0.145 - sl, 0.02, 0.025, 0.06), PLANT_DARK)
    part(ctx, circle(0.06, 0.02, 0.24), PLANT, PLANT_SHADE, 0.05, OW)
    # Eye and an angry brow (red-orange: this plant is trouble).
    if eye == "dead":
        line(ctx, [(-0.09, 0.12), (0.01, 0.02)], OUTLINE, 0.03)
        line(ctx, [(-0.09, 0.02), (0.01, 0.12)], OUTLINE, 0.03)
    else:
        part(ctx, circle(-0.04, 0.07, 0.075), "#f4f1e6", "#d9d4c3", 0.015, OW * 0.8)
        flat(ctx, circle(-0.065, 0.065, 0.04 if eye == "normal" else 0.03), OUTLINE)
        flat(ctx, circle(-0.075, 0.08, 0.012), "#f4f1e6")
        line(ctx, [(-0.13, 0.17), (0.04, 0.14)], DANGER, 0.035)
    ctx.restore()
    return pic


def pea_shooter():
    out = []
    for i in range(4):
        s = math.sin(2 * math.pi * i / 4)
        out.append(("Plants/PeaShooterIdle%d" % i, pea_shooter_frame(bob=0.02 * s, squash=1 + 0.02 * s), opts()))
    shots = [dict(squash=1.08, snout=0.8), dict(squash=0.9, snout=1.25, eye="squint"),
             dict(squash=0.96, snout=1.1, recoil=0.6), dict(squash=1.0, snout=1.0, recoil=0.2)]
    for i, kw in enumerate(shots):
        out.append(("Plants/PeaShooterShoot%d" % i, pea_shooter_frame(**kw), opts()))
    for i, w in enumerate((0.35, 0.7, 1.0)):
        out.append(("Plants/PeaShooterDeath%d" % i, pea_shooter_frame(wilt=w, eye="dead"), opts()))
    return out


def biter_frame(open_=0.3, lunge=0.0, wilt=0.0, dead=False):
    """A thorny snapping plant on a spiky bush, facing left; pivot at its root."""
    pic = Pic(440, 440, PPU, 250, 400)
    ctx = pic.ctx
    # Spiky bush.
    pts = []
    for k in range(13):
        a = math.pi * k / 12
        r = 0.42 if k % 2 else 0.3
        pts.append((r * math.cos(a) * 1.1, 0.02 + r * math.sin(a) * 0.7))
    part(ctx, poly(pts), PLANT_DARK, "#2e5e22", 0.03, OW)
    for k in range(1, 12, 2):
        a = math.pi * k / 12
        p = (0.42 * math.cos(a) * 1.1, 0.02 + 0.42 * math.sin(a) * 0.7)
        part(ctx, poly([p, (p[0] * 1.15, p[1] * 1.15 + 0.05), (p[0] * 0.95 + 0.03, p[1] * 0.95)]), DANGER,
             DANGER_SHADE, 0.005, 0.018)
    neck_top = (-0.25 * lunge + 0.05 * wilt, 0.62 - 0.3 * wilt + 0.08 * lunge)
    curve(ctx, (0, 0.2), (0.1, 0.4), (neck_top[0] + 0.1, neck_top[1] - 0.2), neck_top, OUTLINE, 0.14)
    curve(ctx, (0, 0.2), (0.1, 0.4), (neck_top[0] + 0.1, neck_top[1] - 0.2), neck_top, PLANT_SHADE, 0.08)
    ctx.save()
    ctx.translate(*neck_top)
    ctx.rotate(math.radians(-70 * wilt + 10 * lunge))
    gap = 25 + 40 * open_
    for sign in (1, -1):
        ctx.save()
        ctx.rotate(math.radians(sign * gap / 2))
        jaw = [(0.08, 0.0), (-0.05, sign * 0.16), (-0.3, sign * 0.17), (-0.44, sign * 0.08), (-0.46, sign * 0.01),
               (-0.1, sign * 0.02)]
        part(ctx, blob(jaw, 0.8), "#c8504a", "#9c3a36", 0.03, OW)
        # Green outside of the jaw.
        part(ctx, blob([(0.08, 0.0), (-0.05, sign * 0.17), (-0.3, sign * 0.19), (-0.45, sign * 0.1),
                        (-0.3, sign * 0.1), (-0.05, sign * 0.08)], 0.8), PLANT, PLANT_SHADE, 0.02, OW)
        # Teeth along the inner edge.
        for k in range(5):
            x = -0.1 - k * 0.075
            part(ctx, poly([(x, sign * 0.02), (x - 0.035, sign * 0.02), (x - 0.018, -sign * 0.05)]), "#f4f1e6",
                 None, 0, 0.012)
        ctx.restore()
    if dead:
        line(ctx, [(-0.12, 0.2), (-0.04, 0.28)], OUTLINE, 0.025)
        line(ctx, [(-0.12, 0.28), (-0.04, 0.2)], OUTLINE, 0.025)
    else:
        ctx.save()
        ctx.rotate(math.radians(gap / 2))
        part(ctx, circle(-0.1, 0.2, 0.06), "#f4f1e6", "#d9d4c3", 0.01, OW * 0.7)
        flat(ctx, circle(-0.12, 0.2, 0.03), OUTLINE)
        ctx.restore()
    ctx.restore()
    return pic


def biter():
    out = []
    for i in range(4):
        s = math.sin(2 * math.pi * i / 4)
        out.append(("Plants/BiterIdle%d" % i, biter_frame(open_=0.3 + 0.15 * s), opts()))
    for i, (o, l) in enumerate(((1.0, -0.1), (1.3, 0.5), (0.0, 1.0), (0.15, 0.6), (0.3, 0.2))):
        out.append(("Plants/BiterBite%d" % i, biter_frame(open_=o, lunge=l), opts()))
    for i, w in enumerate((0.35, 0.7, 1.0)):
        out.append(("Plants/BiterDeath%d" % i, biter_frame(open_=0.6, wilt=w, dead=True), opts()))
    return out


def pea():
    pic = Pic(80, 80, PPU, 40, 40)
    ctx = pic.ctx
    part(ctx, circle(0, 0, 0.12), "#9be85a", "#5fba34", 0.03, 0.025)
    flat(ctx, ellipse(-0.04, 0.05, 0.035, 0.022, 30), "#f0ffd8")
    out = [("Plants/Pea", pic, opts())]
    for i in range(3):
        pic = Pic(160, 160, PPU, 80, 80)
        ctx = pic.ctx
        r = 0.08 + 0.09 * i
        a = 1.0 - 0.3 * i
        for k in range(7):
            ang = 2 * math.pi * k / 7 + 0.3
            p = (r * math.cos(ang), r * math.sin(ang))
            part(ctx, circle(p[0], p[1], 0.05 - 0.012 * i), "#9be85a", "#5fba34", 0.01, 0.02, alpha=a)
        flat(ctx, circle(0, 0, 0.07 - 0.02 * i), "#c8ff8a", a)
        out.append(("Plants/PeaSplat%d" % i, pic, opts()))
    return out


# --- Effects ---------------------------------------------------------------------------------------------

def dust():
    out = []
    for i in range(6):
        pic = Pic(200, 140, PPU, 100, 120)
        ctx = pic.ctx
        t = i / 5
        a = 1.0 - 0.75 * t
        for k, (x, y, r) in enumerate(((-0.16, 0.08, 0.09), (0.0, 0.12, 0.12), (0.17, 0.07, 0.08),
                                       (-0.06, 0.2, 0.07), (0.1, 0.19, 0.06))):
            grow = 0.6 + 0.8 * t
            cx, cy = x * (1 + t * 0.8), y * (1 + t * 0.7) + 0.05 * t
            part(ctx, circle(cx, cy, r * grow), "#d8c8b4", "#b8a48e", 0.03 * grow, 0.02, "#6e5a4c", a)
        out.append(("Effects/Dust%d" % i, pic, opts()))
    return out


def hit_sparks():
    """The burst where the hero is hurt: a white-hot flash with red-orange spikes flying out, four frames."""
    out = []
    for i in range(4):
        pic = Pic(240, 240, PPU, 120, 120)
        ctx = pic.ctx
        t = i / 3
        a = 1.0 - 0.6 * t
        if i < 2:
            flat(ctx, circle(0, 0, 0.2 - 0.06 * i), "#fff6e0", 0.9 - 0.3 * i)
        for k in range(7):
            ang = 2 * math.pi * k / 7 + 0.3
            inner, outer = 0.08 + 0.3 * t, 0.26 + 0.26 * t
            s = 0.06 * (1 - 0.4 * t)
            cx, cy = math.cos(ang), math.sin(ang)
            px, py = -cy * s, cx * s
            part(ctx, poly([(cx * inner, cy * inner), (cx * (inner + outer) / 2 + px, cy * (inner + outer) / 2 + py),
                            (cx * outer, cy * outer), (cx * (inner + outer) / 2 - px, cy * (inner + outer) / 2 - py)]),
                 GOLD_LIGHT if k % 2 else DANGER, DANGER_SHADE, 0.01, 0.015, alpha=a)
        out.append(("Effects/Hit%d" % i, pic, opts()))
    return out


def sparkle():
    out = []
    for i in range(4):
        pic = Pic(200, 200, PPU, 100, 100)
        ctx = pic.ctx
        t = i / 3
        a = 1.0 - 0.7 * t
        for k in range(5):
            ang = 2 * math.pi * k / 5 + 0.4
            d = 0.1 + 0.25 * t
            x, y = d * math.cos(ang), d * math.sin(ang)
            s = 0.09 * (1 - 0.5 * t)
            part(ctx, poly([(x, y + s), (x + s * 0.3, y + s * 0.3), (x + s, y), (x + s * 0.3, y - s * 0.3),
                            (x, y - s), (x - s * 0.3, y - s * 0.3), (x - s, y), (x - s * 0.3, y + s * 0.3)]),
                 GOLD_LIGHT, GOLD, 0.01, 0.015, alpha=a)
        if i < 2:
            flat(ctx, circle(0, 0, 0.12 - 0.05 * i), "#ffffff", 0.8)
        out.append(("Effects/Sparkle%d" % i, pic, opts()))
    return out


# --- Background (graveyard at dusk) -------------------------------------------------------------------------

BG_PPU = 64


def sky(name="Backgrounds/Graveyard/Sky", stops=((0, SKY_TOP), (0.55, SKY_MID), (1, SKY_LOW))):
    """A tall gradient, by default from night plum to a warm horizon; stretched over the view (draw mode
    Sliced), its bottom is its pivot."""
    pic = Pic(16, 384, BG_PPU, 8, 384)  # 6 units tall
    grad = cairo.LinearGradient(0, 6, 0, 0)
    for t, c in stops:
        grad.add_color_stop_rgba(t, *rgba(c))
    pic.ctx.rectangle(-1, 0, 2, 6)
    pic.ctx.set_source(grad)
    pic.ctx.fill()
    return [(name, pic, opts(trim=False, pivot=(0.5, 0.0)))]


def moon():
    pic = Pic(192, 192, BG_PPU, 96, 96)
    ctx = pic.ctx
    grad = cairo.RadialGradient(0, 0, 0.4, 0, 0, 1.45)
    grad.add_color_stop_rgba(0, 1, 0.93, 0.8, 0.45)
    grad.add_color_stop_rgba(1, 1, 0.93, 0.8, 0)
    ctx.arc(0, 0, 1.45, 0, 2 * math.pi)
    ctx.set_source(grad)
    ctx.fill()
    part(ctx, circle(0, 0, 0.6), "#f6ead0", "#dcc9a4", 0.12, 0.04, "#8a6a7a")
    for x, y, r in ((0.15, 0.2, 0.1), (-0.2, -0.1, 0.13), (0.22, -0.25, 0.07)):
        flat(ctx, circle(x, y, r), "#e6d6b4")
    return [("Backgrounds/Graveyard/Moon", pic, opts())]


def hills_strip(name, colour, shade, height, bumps, seed, trees=False, graves=False):
    """A silhouette strip 16 units wide that tiles sideways; its bottom edge is the pivot line."""
    w, h = 1024, 320  # 16 x 5 units
    pic = Pic(w, h, BG_PPU, 0, h)
    ctx = pic.ctx
    width = w / BG_PPU
    rnd = random.Random(seed)
    pts = [(0.0, 0.0)]
    n = 64
    for i in range(n + 1):
        x = width * i / n
        y = height
        for (amp, period, phase) in bumps:
            y += amp * math.sin(2 * math.pi * (x / width) * period + phase)
        pts.append((x, y))
    pts.append((width, 0.0))
    for off in (-width, 0, width):
        ctx.save()
        ctx.translate(off, 0)
        flat(ctx, poly(pts), colour)
        ctx.restore()

    def ground(x):
        y = height
        for (amp, period, phase) in bumps:
            y += amp * math.sin(2 * math.pi * (x / width) * period + phase)
        return y

    if trees:
        for x in (2.5, 9.0, 13.4):
            g = ground(x)
            line(ctx, [(x, g - 0.1), (x + 0.05, g + 1.2)], colour, 0.16)
            for (dx, dy, ex, ey) in ((0.05, 0.8, -0.5, 1.4), (0.05, 1.0, 0.5, 1.55), (0.05, 1.15, -0.2, 1.8),
                                     (-0.3, 1.25, -0.55, 1.5), (0.3, 1.3, 0.7, 1.4)):
                line(ctx, [(x + dx, g + dy), (x + ex, g + ey)], colour, 0.07)
    if graves:
        x = 0.4
        while x < width - 0.6:
            g = ground(x)
            kind = rnd.randrange(4)
            s = rnd.uniform(0.8, 1.2)
            if kind == 0:
                flat(ctx, rbox(x - 0.22 * s, g - 0.1, x + 0.22 * s, g + 0.5 * s, 0.2 * s), colour)
            elif kind == 1:
                flat(ctx, rbox(x - 0.05 * s, g - 0.1, x + 0.05 * s, g + 0.7 * s, 0.01), colour)
                flat(ctx, rbox(x - 0.22 * s, g + 0.42 * s, x + 0.22 * s, g + 0.52 * s, 0.01), colour)
            elif kind == 2:
                flat(ctx, poly([(x - 0.2 * s, g - 0.1), (x + 0.2 * s, g - 0.1), (x + 0.16 * s, g + 0.4 * s),
                                (x, g + 0.55 * s), (x - 0.16 * s, g + 0.4 * s)]), colour)
            else:
                # A bit of iron fence.
                for k in range(4):
                    fx = x - 0.3 + k * 0.2
                    flat(ctx, poly([(fx - 0.03, g - 0.1), (fx + 0.03, g - 0.1), (fx + 0.03, g + 0.5),
                                    (fx, g + 0.6), (fx - 0.03, g + 0.5)]), colour)
                flat(ctx, rbox(x - 0.35, g + 0.3, x + 0.35, g + 0.35, 0.0), colour)
            x += rnd.uniform(0.9, 1.8)
    # A lighter rim along the top edge catches the dusk light.
    ctx.new_path()
    ctx.move_to(*pts[1])
    for p in pts[2:-1]:
        ctx.line_to(*p)
    source(ctx, shade)
    ctx.set_line_width(0.06)
    ctx.stroke()
    return [(name, pic, opts(trim=False, trim_top=True, pivot=(0.0, 0.0)))]


def background():
    out = sky() + moon()
    out += hills_strip("Backgrounds/Graveyard/FarHills", "#4a3a66", "#6a5584", 2.4,
                       [(0.5, 2, 0.3), (0.25, 5, 1.1), (0.1, 11, 2.0)], 5, trees=False)
    out += hills_strip("Backgrounds/Graveyard/Graves", "#2a2038", "#3f3152", 1.0,
                       [(0.25, 3, 0.8), (0.1, 7, 0.2)], 9, trees=True, graves=True)
    return out


def everything():
    out = []
    for f in (grass_top, puddle_top, earth_body, grass_cap, pit_shade, pit_wall, rope, rope_knot, rope_post, board, bounce_gate, end_flag, coins, orbs,
              pea_shooter, biter, pea, dust, hit_sparks, sparkle, background):
        out += f()
    return out
