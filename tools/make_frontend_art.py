#!/usr/bin/env python3
"""Draws the pictures of the title, chapter and stage scenes and of the stage's head-up display.

Brains (pink, drawn to be tinted by the HSV material: lit or pale and dark), silver and gold trophies,
chapter cards, stage tiles, the padlock, coin and diamond, the bars with their marker, the round touch
buttons and their icons, the selection frame of pad navigation and the graveyard
preview picture. Same look as tools/make_ui_art.py (whose PNG writer and rounded boxes it uses): two tones
per surface, a dark outline, drawn at twice the size they are shown. Deterministic.

    tools/make_frontend_art.py [Assets/Sprites/FrontEnd]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import (AMBER, AMBER_SHADE, BONE, BONE_SHADE, OUTLINE, PLUM, PLUM_LIGHT, PLUM_SHADE,  # noqa: E402
                         draw, mix, rounded_distance, save)

PINK = (0xF2, 0x8F, 0xA8)
PINK_SHADE = (0xD0, 0x66, 0x86)
SILVER = (0xD9, 0xDD, 0xE3)
SILVER_SHADE = (0xA7, 0xAE, 0xB9)
GOLD = (0xF7, 0xC8, 0x3A)
GOLD_SHADE = (0xD4, 0x97, 0x14)
CYAN = (0x6F, 0xD8, 0xE8)
CYAN_SHADE = (0x3E, 0xA8, 0xC4)
GREEN = (0x8C, 0xD0, 0x5C)
GREEN_SHADE = (0x5E, 0xA4, 0x3A)
RED = (0xE8, 0x5A, 0x4A)
RED_SHADE = (0xB8, 0x3A, 0x30)


# ---- signed distances (negative inside) ----
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(x0, y0, x1, y1, r=0):
    w, h = x1 - x0, y1 - y0
    return lambda x, y: rounded_distance(x - x0, y - y0, w, h, r)


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def segment(ax, ay, bx, by, width):
    def d(x, y):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(ax + vx * t - x, ay + vy * t - y) - width / 2
    return d


def polygon(points):
    """Distance to a closed polygon (inside negative)."""
    def d(x, y):
        best = 1e9
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy or 1)))
            best = min(best, math.hypot(ax + vx * t - x, ay + vy * t - y))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / (vy or 1e-9):
                inside = not inside
        return -best if inside else best
    return d


def blank(w, h):
    return [[(0, 0, 0, 0) for _ in range(w)] for _ in range(h)]


def over(rows, layer):
    """Lays `layer` over `rows` (straight alpha)."""
    for y, (row, lrow) in enumerate(zip(rows, layer)):
        for x, (base, top) in enumerate(zip(row, lrow)):
            ta = top[3] / 255.0
            if ta <= 0:
                continue
            ba = base[3] / 255.0
            a = ta + ba * (1 - ta)
            col = tuple(int(round((top[i] * ta + base[i] * ba * (1 - ta)) / a)) for i in range(3))
            rows[y][x] = col + (int(round(a * 255)),)
    return rows


def shape_layer(w, h, shape, top, bottom, outline=4, shade_from=0.55, samples=3):
    return draw(w, h, 0, outline, top, bottom, shade_from=shade_from, samples=samples, shape=shape)


def flat_layer(w, h, shape, colour, samples=3):
    return draw(w, h, 0, 0, colour, colour, samples=samples, shape=shape)


# ---- pictures ----
def brain():
    w = h = 96
    lobes = union(circle(30, 40, 22), circle(52, 30, 22), circle(68, 44, 21), circle(48, 58, 24),
                  circle(28, 60, 18), circle(70, 62, 16))
    rows = shape_layer(w, h, lobes, PINK, PINK_SHADE, outline=5)
    # The folds: short dark strokes inside.
    folds = union(segment(48, 20, 46, 74, 4), segment(28, 42, 38, 48, 3.5), segment(58, 40, 70, 36, 3.5),
                  segment(32, 62, 40, 58, 3.5), segment(56, 60, 66, 66, 3.5))
    return over(rows, flat_layer(w, h, folds, PINK_SHADE))


def trophy(top, bottom):
    w, h = 96, 112
    cup = union(polygon([(18, 14), (78, 14), (70, 52), (26, 52)]), circle(48, 46, 22))
    handles = union(subtract(circle(18, 32, 14), circle(18, 32, 7)), subtract(circle(78, 32, 14), circle(78, 32, 7)))
    stem = box(42, 62, 54, 84)
    base = box(26, 82, 70, 100, 6)
    rows = shape_layer(w, h, union(handles, cup, stem, base), top, bottom, outline=5, shade_from=0.5)
    star = polygon([(48 + 11 * math.cos(a) * (1 if i % 2 == 0 else 0.45), 34 + 11 * math.sin(a) * (1 if i % 2 == 0 else 0.45))
                    for i, a in enumerate([-math.pi / 2 + k * math.pi / 5 for k in range(10)])])
    return over(rows, flat_layer(w, h, star, BONE))


def padlock():
    w, h = 64, 80
    shackle = subtract(box(16, 6, 48, 44, 16), box(24, 14, 40, 44, 8))
    body = box(8, 34, 56, 74, 8)
    rows = shape_layer(w, h, union(shackle, body), BONE, BONE_SHADE, outline=4)
    keyhole = union(circle(32, 50, 5), box(29.5, 50, 34.5, 64, 2))
    return over(rows, flat_layer(w, h, keyhole, OUTLINE))


def coin():
    w = h = 64
    rows = shape_layer(w, h, circle(32, 32, 29), GOLD, GOLD_SHADE, outline=4)
    return over(rows, flat_layer(w, h, subtract(circle(32, 32, 17), circle(32, 32, 12)), GOLD_SHADE))


def diamond():
    w = h = 64
    gem = polygon([(12, 22), (22, 8), (42, 8), (52, 22), (32, 58)])
    rows = shape_layer(w, h, gem, CYAN, CYAN_SHADE, outline=4, shade_from=0.4)
    return over(rows, flat_layer(w, h, polygon([(22, 10), (28, 10), (22, 22), (16, 22)]), BONE))


def card(w, h, r, top, bottom):
    rows = draw(w, h, r, 5, top, bottom, shade_from=0.3)
    for y in range(h):
        for x in range(w):
            d = rounded_distance(x + 0.5, y + 0.5, w, h, r)
            if -11 < d <= -8 and rows[y][x][3] == 255:
                rows[y][x] = BONE_SHADE + (255,)
    return rows


def round_button():
    w = h = 160
    rows = shape_layer(w, h, circle(80, 80, 76), PLUM_LIGHT, PLUM, outline=6, shade_from=0.5)
    return over(rows, flat_layer(w, h, subtract(circle(80, 80, 68), circle(80, 80, 63)), BONE_SHADE))


def icon(kind):
    w = h = 96
    if kind == "Jump":
        s = union(polygon([(48, 10), (80, 46), (60, 46), (60, 84), (36, 84), (36, 46), (16, 46)]))
    elif kind == "Up":
        s = union(polygon([(48, 12), (82, 50), (14, 50)]), polygon([(48, 44), (82, 82), (14, 82)]))
    elif kind == "Down":
        s = union(polygon([(48, 84), (82, 46), (14, 46)]), polygon([(48, 52), (82, 14), (14, 14)]))
    else:  # Slide: a low dash with speed lines
        s = union(polygon([(10, 58), (66, 58), (66, 44), (88, 66), (66, 88), (66, 74), (10, 74)]),
                  segment(14, 30, 46, 30, 8), segment(26, 44, 50, 44, 6))
    return shape_layer(w, h, s, BONE, BONE_SHADE, outline=5)


def bar(top, bottom):
    return draw(48, 28, 13, 3, top, bottom, shade_from=0.5)


def frame_ring():
    w = h = 64
    ring = subtract(box(0, 0, 64, 64, 20), box(7, 7, 57, 57, 14))
    return shape_layer(w, h, ring, AMBER, AMBER_SHADE, outline=2)


def graveyard_preview():
    w, h = 320, 180
    rows = blank(w, h)
    dusk_top, dusk_bottom = (0x4A, 0x2E, 0x62), (0xE0, 0x8A, 0x6A)
    for y in range(h):
        c = mix(dusk_top, dusk_bottom, y / (h - 1))
        rows[y] = [c + (255,) for _ in range(w)]
    over(rows, flat_layer(w, h, circle(236, 52, 26), (0xF6, 0xE8, 0xC8), samples=2))
    over(rows, flat_layer(w, h, lambda x, y: 124 + 10 * math.sin(x / 23.0) - y, (0x3A, 0x2A, 0x4A), samples=2))
    for i, (x, hgt) in enumerate([(46, 46), (112, 36), (176, 52), (272, 40)]):
        stone = union(box(x - 16, 150 - hgt, x + 16, 152, 0), circle(x, 150 - hgt, 16))
        over(rows, shape_layer(w, h, stone, (0x9A, 0x94, 0xA6), (0x74, 0x6E, 0x84), outline=3, samples=2))
    over(rows, flat_layer(w, h, lambda x, y: 146 + 4 * math.sin(x / 11.0) - y, (0x2E, 0x44, 0x2A), samples=2))
    return rows


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Assets", "Sprites", "FrontEnd")
    os.makedirs(folder, exist_ok=True)
    save(folder, "Brain", 96, 96, brain())
    save(folder, "TrophySilver", 96, 112, trophy(SILVER, SILVER_SHADE))
    save(folder, "TrophyGold", 96, 112, trophy(GOLD, GOLD_SHADE))
    save(folder, "Lock", 64, 80, padlock())
    save(folder, "Coin", 64, 64, coin())
    save(folder, "Diamond", 64, 64, diamond())
    save(folder, "ChapterCard", 160, 200, card(160, 200, 36, PLUM_LIGHT, PLUM), [44, 44, 44, 44])
    save(folder, "StageTile", 96, 96, card(96, 96, 28, BONE, BONE_SHADE), [34, 34, 34, 34])
    save(folder, "RoundButton", 160, 160, round_button())
    for kind in ("Jump", "Slide", "Up", "Down"):
        save(folder, "Icon" + kind, 96, 96, icon(kind))
    save(folder, "BarBack", 48, 28, bar(PLUM_SHADE, OUTLINE), [14, 13, 14, 13])
    save(folder, "BarHealth", 48, 28, bar(RED, RED_SHADE), [14, 13, 14, 13])
    save(folder, "BarMana", 48, 28, bar(CYAN, CYAN_SHADE), [14, 13, 14, 13])
    save(folder, "BarRage", 48, 28, bar(AMBER, AMBER_SHADE), [14, 13, 14, 13])
    save(folder, "BarProgress", 48, 28, bar(GREEN, GREEN_SHADE), [14, 13, 14, 13])
    save(folder, "BarHead", 40, 40, shape_layer(40, 40, circle(20, 20, 17), BONE, BONE_SHADE, outline=3))
    save(folder, "SelectFrame", 64, 64, frame_ring(), [24, 24, 24, 24])
    save(folder, "PreviewGraveyard", 320, 180, graveyard_preview())


if __name__ == "__main__":
    main()
