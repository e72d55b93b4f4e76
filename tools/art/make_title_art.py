#!/usr/bin/python3
"""Draws the title's logo: the game's name in chunky hand-drawn letters, zombie green with a dark outline,
slime dripping from them, each letter tipped a little as if it had stumbled into place.

  Assets/Sprites/FrontEnd/Logo.png (+ .json)
  Assets/Sprites/FrontEnd/Title/FarHills, Graves, EarthBody, Run0..7   the menus' backdrop and running
      hero, made from the stage's own pictures as the menus draw them: cut to what the menus show, the
      hero at a texel per pixel at 1080 lines, the far hills (a soft silhouette) at half the stage's
      density, so the title reads less at start-up

The letters are strokes along a skeleton per letter (no font), so the picture depends on nothing but this
file and cairo (Debian's python3-cairo, through /usr/bin/python3). Committed and compared with a fresh
run like the other art.

Usage: tools/art/make_title_art.py
"""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import cairo  # noqa: E402

from artlib import OUTLINE, Pic, SpriteWriter, capsule, circle, source  # noqa: E402

SKIN, SKIN_SHADE, SKIN_LIGHT = "#9cc56f", "#5e8c45", "#d4eca6"
SLIME = "#7fb85a"
BONE = "#f0e4ce"
# Letter skeletons in a box one unit high: strokes (lists of points; "arc" items are
# (cx, cy, r, from, to) in degrees) and the letter's advance.
LETTERS = {
    "R": ([[(0, 0), (0, 1), (0.3, 1)], ("arc", 0.3, 0.75, 0.25, 90, -90), [(0.3, 0.5), (0, 0.5)],
           [(0.22, 0.5), (0.58, 0)]], 0.72),
    "O": ([("ellipse", 0.33, 0.5, 0.33, 0.5)], 0.78),
    "T": ([[(-0.04, 1), (0.64, 1)], [(0.3, 1), (0.3, 0)]], 0.72),
    "U": ([[(0, 1), (0, 0.33)], ("arc", 0.3, 0.33, 0.3, 180, 360), [(0.6, 0.33), (0.6, 1)]], 0.76),
    "N": ([[(0, 0), (0, 1), (0.6, 0), (0.6, 1)]], 0.76),
    "E": ([[(0.56, 1), (0, 1), (0, 0), (0.56, 0)], [(0, 0.5), (0.44, 0.5)]], 0.7),
}
WORD = "ROTRUNNER"
# Per letter: tilt in degrees and lift, hand-picked so the word reads as one lurching line.
TILT = [-5, 3, -2, 4, -3, 2, -4, 3, -2]
LIFT = [0.02, -0.03, 0.05, -0.01, 0.03, -0.04, 0.02, -0.02, 0.04]
# Drips: (letter index, x in the letter, length).
DRIPS = [(0, 0.0, 0.34), (1, 0.5, 0.22), (3, 0.0, 0.42), (5, 0.6, 0.3), (7, 0.0, 0.26), (8, 0.58, 0.38)]
STROKE = 0.25
EDGE = 0.07


def skeleton(ctx, strokes):
    for s in strokes:
        if isinstance(s, tuple) and s[0] == "arc":
            _, cx, cy, r, a0, a1 = s
            ctx.new_sub_path()
            if a1 < a0:
                ctx.arc_negative(cx, cy, r, math.radians(a0), math.radians(a1))
            else:
                ctx.arc(cx, cy, r, math.radians(a0), math.radians(a1))
        elif isinstance(s, tuple) and s[0] == "ellipse":
            _, cx, cy, rx, ry = s
            ctx.save()
            ctx.translate(cx, cy)
            ctx.scale(rx, ry)
            ctx.new_sub_path()
            ctx.arc(0, 0, 1, 0, 2 * math.pi)
            ctx.restore()
        else:
            ctx.move_to(*s[0])
            for p in s[1:]:
                ctx.line_to(*p)


def layout():
    """(letter, x, tilt, lift) along the word, and its width."""
    out, x = [], 0.0
    for i, ch in enumerate(WORD):
        out.append((ch, x, TILT[i], LIFT[i]))
        x += LETTERS[ch][1] + 0.16
    return out, x - 0.16 - 0.16 + 0.62


def letter_space(ctx, x, tilt, lift, advance):
    ctx.translate(x + advance / 2 - 0.06, 0.5 + lift)
    ctx.rotate(math.radians(tilt))
    ctx.translate(-advance / 2 + 0.06, -0.5)


def pass_(ctx, placed, width, colour, dx=0.0, dy=0.0):
    for ch, x, tilt, lift in placed:
        strokes, advance = LETTERS[ch]
        ctx.save()
        ctx.translate(dx, dy)
        letter_space(ctx, x, tilt, lift, advance)
        ctx.new_path()
        skeleton(ctx, strokes)
        ctx.restore()
        source(ctx, colour)
        ctx.set_line_width(width)
        ctx.stroke()


def drips(ctx, placed, grow, colour):
    for i, dx, length in DRIPS:
        ch, x, tilt, lift = placed[i]
        ctx.save()
        letter_space(ctx, x, tilt, lift, LETTERS[ch][1])
        r = STROKE * 0.2
        ctx.new_path()
        capsule((dx, 0.02), (dx, -length), r + grow, r * 0.55 + grow)(ctx)
        circle(dx, -length - r * 0.45, r * 1.05 + grow)(ctx)
        ctx.restore()
        source(ctx, colour)
        ctx.fill()


def logo():
    placed, width = layout()
    ppu = 120
    pad = 0.36
    w, h = int((width + 2 * pad) * ppu), int((1 + 2 * pad + 0.5) * ppu)
    pic = Pic(w, h, ppu, pad * ppu, (pad + 1.0) * ppu)
    ctx = pic.ctx
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    # A soft drop shadow, then the outline, the drips' outline with it.
    pass_(ctx, placed, STROKE + 2 * EDGE + 0.02, "#150e1a", 0.05, -0.07)
    drips(ctx, placed, EDGE * 0.8, OUTLINE)
    pass_(ctx, placed, STROKE + 2 * EDGE, OUTLINE)
    # The skin: base, a shaded underside (the lower part of every stroke), a light rim on top.
    ctx.push_group()
    pass_(ctx, placed, STROKE, SKIN)
    drips(ctx, placed, 0, SLIME)
    mask = ctx.pop_group()
    ctx.set_source(mask)
    ctx.paint()
    ctx.save()
    ctx.push_group()
    pass_(ctx, placed, STROKE, SKIN_SHADE, 0.0, 0.0)
    drips(ctx, placed, 0, SKIN_SHADE)
    shade = ctx.pop_group()
    # The shade shows where a copy of the skin moved up and left does not cover it.
    ctx.push_group()
    ctx.set_source(shade)
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_DEST_OUT)
    pass_(ctx, placed, STROKE, "#000000", -0.03, 0.05)
    drips(ctx, placed, -0.01, "#000000")
    ctx.set_operator(cairo.OPERATOR_OVER)
    ctx.pop_group_to_source()
    ctx.paint()
    ctx.restore()
    # A bone-white glint along the top of the letters.
    ctx.push_group()
    pass_(ctx, placed, STROKE * 0.2, SKIN_LIGHT, -0.05, 0.065)
    ctx.set_operator(cairo.OPERATOR_DEST_IN)
    ctx.set_source(mask)
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_OVER)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(0.8)
    # Stitches across three letters, as on the hero's shirt.
    for i, y in ((0, 0.28), (4, 0.62), (8, 0.22)):
        ch, x, tilt, lift = placed[i]
        ctx.save()
        letter_space(ctx, x, tilt, lift, LETTERS[ch][1])
        cx = 0.0 if ch != "E" else 0.0
        for k in (-1, 0, 1):
            yy = y + k * 0.09
            ctx.move_to(cx - 0.09, yy - 0.02)
            ctx.line_to(cx + 0.09, yy + 0.02)
        ctx.restore()
        source(ctx, OUTLINE)
        ctx.set_line_width(0.03)
        ctx.stroke()
    return pic


def scaled_copy(name, out, k, tiles=False, trim_top=False, rows=None):
    """Sprites/<name> scaled by k into Sprites/<out>, the same size in the world (pixels per unit times
    k) and the same pivot. A tiling picture is sampled round its edges, so the copy tiles too. trim_top
    drops the clear rows above the drawing; rows keeps only that many rows from the top."""
    import json
    from artlib import alpha_bounds
    base = os.path.join(ROOT, "Assets", "Sprites", name)
    src = cairo.ImageSurface.create_from_png(base + ".png")
    with open(base + ".json") as f:
        info = json.load(f)
    w, h = src.get_width(), src.get_height()
    top, bottom = 0, h
    if trim_top:
        top = alpha_bounds(src)[1]
    if rows is not None:
        bottom = top + rows
    nw, nh = max(1, round(w * k)), max(1, round((bottom - top) * k))
    dst = cairo.ImageSurface(cairo.FORMAT_ARGB32, nw, nh)
    ctx = cairo.Context(dst)
    ctx.scale(nw / w, nh / (bottom - top))
    ctx.translate(0, -top)
    pattern = cairo.SurfacePattern(src)
    pattern.set_filter(cairo.FILTER_GOOD)
    pattern.set_extend(cairo.EXTEND_REPEAT if tiles else cairo.EXTEND_NONE)
    ctx.set_source(pattern)
    ctx.paint()
    path = os.path.join(ROOT, "Assets", "Sprites", out)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    dst.write_to_png(path + ".png")
    # The pivot stays on the same point of the drawing.
    px, py = info["pivot"][0] * w, info["pivot"][1] * h - (h - bottom)
    info = dict(info, pivot=[round(px / w, 4), round(py / (bottom - top), 4)],
                pixelsPerUnit=round(info["pixelsPerUnit"] * nw / w, 4))
    with open(path + ".json", "w") as f:
        json.dump(info, f)
        f.write("\n")


def main():
    writer = SpriteWriter(ROOT)
    writer.save("FrontEnd/Logo", logo(), pivot=(0.5, 0.5))
    scaled_copy("Backgrounds/Graveyard/FarHills", "FrontEnd/Title/FarHills", 0.5, tiles=True, trim_top=True)
    scaled_copy("Backgrounds/Graveyard/Graves", "FrontEnd/Title/Graves", 1, tiles=True, trim_top=True)
    # The menus show the earth's top 1.7 units under the grass.
    scaled_copy("Terrain/EarthBody", "FrontEnd/Title/EarthBody", 1, tiles=True, rows=360)
    for i in range(8):
        scaled_copy("Hero/Run%d" % i, "FrontEnd/Title/Run%d" % i, 0.75)


if __name__ == "__main__":
    main()
