#!/usr/bin/python3
"""Draws the desktop icons from the hero's sprite: his head on a night-sky tile with rounded corners.

    tools/make_icons.py HERO_PNG OUT_DIR

Writes OUT_DIR/hicolor/NxN/apps/org.rotrunner.Rotrunner.png for the usual sizes. The build runs it, so the
icons always follow the sprite.
"""
import os
import sys

import cairo

SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
NAME = "org.rotrunner.Rotrunner.png"
# The head of the standing pose (sprite pixels): from the hair's tip down to the chin.
HEAD = (18, 0, 165, 165)
SKY_TOP, SKY_BOTTOM = (0.16, 0.14, 0.30), (0.33, 0.24, 0.42)


def tile(ctx, size):
    r = size * 0.18
    ctx.new_sub_path()
    for cx, cy, a in ((size - r, r, -90), (size - r, size - r, 0), (r, size - r, 90), (r, r, 180)):
        ctx.arc(cx, cy, r, a * 3.14159265 / 180, (a + 90) * 3.14159265 / 180)
    ctx.close_path()
    sky = cairo.LinearGradient(0, 0, 0, size)
    sky.add_color_stop_rgb(0, *SKY_TOP)
    sky.add_color_stop_rgb(1, *SKY_BOTTOM)
    ctx.set_source(sky)
    ctx.fill()


def draw(hero, size):
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(out)
    tile(ctx, size)
    x, y, w, h = HEAD
    margin = size * 0.06
    scale = (size - 2 * margin) / max(w, h)
    ctx.translate(margin + (size - 2 * margin - w * scale) / 2, margin + (size - 2 * margin - h * scale) / 2)
    ctx.scale(scale, scale)
    ctx.rectangle(0, 0, w, h)
    ctx.clip()
    ctx.set_source_surface(hero, -x, -y)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    return out


def main():
    hero = cairo.ImageSurface.create_from_png(sys.argv[1])
    for size in SIZES:
        folder = os.path.join(sys.argv[2], "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        draw(hero, size).write_to_png(os.path.join(folder, NAME))


if __name__ == "__main__":
    main()
