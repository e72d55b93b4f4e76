#!/usr/bin/env python3
"""Draws the interface's rounded panels, buttons and control parts as PNGs with nine-slice sidecars.

Bone-white on dark plum, two tones per surface and a dark outline, drawn at twice the size they are
shown (the scenes use borderScale 0.5). Deterministic: run it again and the files come out the same.

    tools/make_ui_art.py [Assets/Sprites/UI]
"""
import json
import os
import struct
import sys
import zlib

PLUM = (0x3A, 0x22, 0x40)
PLUM_SHADE = (0x2E, 0x1A, 0x34)
PLUM_LIGHT = (0x4A, 0x2E, 0x52)
BONE = (0xF0, 0xE4, 0xCE)
BONE_SHADE = (0xD8, 0xC6, 0xA8)
OUTLINE = (0x1E, 0x10, 0x22)
AMBER = (0xF5, 0xB3, 0x35)
AMBER_SHADE = (0xD9, 0x93, 0x1E)


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a)."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def rounded_distance(x, y, w, h, r):
    """Signed distance from (x, y) to a w x h box with corner radius r (negative inside)."""
    cx = min(max(x, r), w - r)
    cy = min(max(y, r), h - r)
    dx, dy = x - cx, y - cy
    inside_core = r <= x <= w - r or r <= y <= h - r
    if inside_core and 0 <= x <= w and 0 <= y <= h:
        return -min(x, w - x, y, h - y)
    return (dx * dx + dy * dy) ** 0.5 - r


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def draw(w, h, radius, outline, fill_top, fill_bottom, shade_from=0.55, samples=4, shape=None):
    """A rounded box: outline colour on the rim, the fill in two tones (the lower part shaded)."""
    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            cover = 0.0
            rim = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    d = shape(x, y) if shape else rounded_distance(x, y, w, h, radius)
                    if d <= 0:
                        cover += 1
                        if d > -outline:
                            rim += 1
            n = samples * samples
            if cover == 0:
                row.append((0, 0, 0, 0))
                continue
            tone = fill_top if py < h * shade_from else fill_bottom
            col = mix(tone, OUTLINE, rim / cover)
            row.append(col + (int(round(255 * cover / n)),))
        rows.append(row)
    return rows


def save(folder, name, w, h, rows, border=None):
    write_png(os.path.join(folder, name + ".png"), w, h, rows)
    side = {"pixelsPerUnit": 100}
    if border:
        side["border"] = border
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(side, f)
        f.write("\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Assets", "Sprites", "UI")
    os.makedirs(folder, exist_ok=True)
    # Panel: plum with a lighter top band, bone-white rim inside the dark outline.
    w = h = 96
    rows = draw(w, h, 30, 5, PLUM_LIGHT, PLUM, shade_from=0.35)
    for y in range(h):
        for x in range(w):
            d = rounded_distance(x + 0.5, y + 0.5, w, h, 30)
            if -9 < d <= -6 and rows[y][x][3] == 255:
                rows[y][x] = BONE_SHADE + (255,)
    save(folder, "Panel", w, h, rows, [36, 36, 36, 36])
    # Button: bone white with a shaded lower part.
    save(folder, "Button", 64, 64, draw(64, 64, 22, 4, BONE, BONE_SHADE), [26, 26, 26, 26])
    # Input field: a plum inset with a bone rim.
    save(folder, "InputField", 48, 48, draw(48, 48, 14, 4, PLUM_SHADE, PLUM), [18, 18, 18, 18])
    # Slider: a dark track, an amber fill and a round bone knob.
    save(folder, "SliderTrack", 32, 24, draw(32, 24, 12, 3, PLUM_SHADE, PLUM_SHADE), [13, 11, 13, 11])
    save(folder, "SliderFill", 32, 24, draw(32, 24, 12, 3, AMBER, AMBER_SHADE), [13, 11, 13, 11])
    save(folder, "Knob", 48, 48, draw(48, 48, 24, 4, BONE, BONE_SHADE))
    # Check box and its tick.
    save(folder, "CheckBox", 48, 48, draw(48, 48, 12, 4, BONE, BONE_SHADE), [16, 16, 16, 16])

    def tick(x, y):
        # Distance to a two-segment tick, as a stroke 7 pixels wide.
        def seg(ax, ay, bx, by):
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            qx, qy = ax + vx * t - x, ay + vy * t - y
            return (qx * qx + qy * qy) ** 0.5
        return min(seg(9, 24, 19, 35), seg(19, 35, 39, 12)) - 4.5

    save(folder, "Checkmark", 48, 48, draw(48, 48, 0, 0, PLUM, PLUM, shape=tick))

    # Close button of the dialogs: a bone disc with a plum cross.
    def close_disc(x, y):
        return ((x - 28) ** 2 + (y - 28) ** 2) ** 0.5 - 27

    disc = draw(56, 56, 0, 4, BONE, BONE_SHADE, shape=close_disc)

    def cross(x, y):
        def seg(ax, ay, bx, by):
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            qx, qy = ax + vx * t - x, ay + vy * t - y
            return (qx * qx + qy * qy) ** 0.5
        return min(seg(18, 18, 38, 38), seg(38, 18, 18, 38)) - 4

    mark = draw(56, 56, 0, 0, PLUM, PLUM, shape=cross)
    for y in range(56):
        for x in range(56):
            a = mark[y][x][3] / 255
            if a > 0 and disc[y][x][3] > 0:
                r, g, b, da = disc[y][x]
                disc[y][x] = mix((r, g, b), PLUM, a) + (da,)
    save(folder, "Close", 56, 56, disc)


if __name__ == "__main__":
    main()
