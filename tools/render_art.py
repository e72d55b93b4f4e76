#!/usr/bin/env python3
"""Renders the game's flat vector art (Art/**/*.json) into PNG sprites under Assets/Sprites.

A source file describes one picture:
  {"size": [w, h],                      # pixels of the output (2x the size it is drawn at)
   "outline": "#2b2233",                # default outline colour
   "parts": [ {shape..., "fill": "#rrggbb[aa]", "shade": "#..", "shadeOffset": [dx, dy],
               "outlineWidth": px}, ... ]}
Coordinates are pixels from the top-left, y down. Shapes:
  {"circle": [cx, cy, r]}   {"ellipse": [cx, cy, rx, ry]}   {"box": [cx, cy, hw, hh, radius]}
  {"polygon": [[x, y], ...]}   {"line": [x0, y0, x1, y1, halfWidth]}
  {"gradient": [top colour, bottom colour]} fills the whole picture.
Each part draws its outline (the shape grown by outlineWidth, default 3 % of the height), then its
fill, then its shade: the part of the shape that a copy moved by -shadeOffset does not cover (by
default the lower-right rim, light coming from the upper left), so every surface gets two tones. "repeatX": true draws a part also one picture-width left and right, for
strips that tile. Antialiasing comes from the signed distance to each shape's edge.

Usage: tools/render_art.py [source.json ...]   (default: every file under Art/)
Deterministic: the same sources give the same bytes.
"""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def parse_colour(text):
    t = text.lstrip("#")
    if len(t) not in (6, 8):
        raise ValueError("colours are #rrggbb or #rrggbbaa, not " + text)
    v = [int(t[i:i + 2], 16) / 255.0 for i in range(0, len(t), 2)]
    return v if len(v) == 4 else v + [1.0]


def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_ellipse(x, y, cx, cy, rx, ry):
    # Scaled circle distance, corrected by the gradient length: close enough near the edge.
    dx, dy = (x - cx) / rx, (y - cy) / ry
    k = math.hypot(dx, dy)
    if k < 1e-6:
        return -min(rx, ry)
    g = math.hypot(dx / rx, dy / ry)
    return (k - 1.0) * k / max(g, 1e-6)


def sd_box(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def sd_line(x, y, x0, y0, x1, y1, w):
    px, py, bx, by = x - x0, y - y0, x1 - x0, y1 - y0
    h = max(0.0, min(1.0, (px * bx + py * by) / max(bx * bx + by * by, 1e-9)))
    return math.hypot(px - bx * h, py - by * h) - w


def sd_polygon(x, y, pts):
    d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
    s = 1.0
    n = len(pts)
    j = n - 1
    for i in range(n):
        ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
        wx, wy = x - pts[i][0], y - pts[i][1]
        h = max(0.0, min(1.0, (wx * ex + wy * ey) / max(ex * ex + ey * ey, 1e-9)))
        bx, by = wx - ex * h, wy - ey * h
        d = min(d, bx * bx + by * by)
        c1 = y >= pts[i][1]
        c2 = y < pts[j][1]
        c3 = ex * wy > ey * wx
        if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
            s = -s
        j = i
    return s * math.sqrt(d)


def make_sdf(part, offset_x=0.0, offset_y=0.0):
    if "circle" in part:
        cx, cy, r = part["circle"]
        return lambda x, y: sd_circle(x - offset_x, y - offset_y, cx, cy, r), (cx - r, cy - r, cx + r, cy + r)
    if "ellipse" in part:
        cx, cy, rx, ry = part["ellipse"]
        return lambda x, y: sd_ellipse(x - offset_x, y - offset_y, cx, cy, rx, ry), (cx - rx, cy - ry, cx + rx, cy + ry)
    if "box" in part:
        cx, cy, hw, hh, r = part["box"]
        return lambda x, y: sd_box(x - offset_x, y - offset_y, cx, cy, hw, hh, r), (cx - hw, cy - hh, cx + hw, cy + hh)
    if "line" in part:
        x0, y0, x1, y1, w = part["line"]
        return (lambda x, y: sd_line(x - offset_x, y - offset_y, x0, y0, x1, y1, w),
                (min(x0, x1) - w, min(y0, y1) - w, max(x0, x1) + w, max(y0, y1) + w))
    if "polygon" in part:
        pts = part["polygon"]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return lambda x, y: sd_polygon(x - offset_x, y - offset_y, pts), (min(xs), min(ys), max(xs), max(ys))
    raise ValueError("a part needs one of circle, ellipse, box, line, polygon, gradient: %r" % part)


def blend(img, w, x, y, rgba, cover):
    a = rgba[3] * cover
    if a <= 0:
        return
    i = (y * w + x) * 4
    # Straight-alpha "over".
    da = img[i + 3]
    oa = a + da * (1 - a)
    if oa <= 0:
        return
    for k in range(3):
        img[i + k] = (rgba[k] * a + img[i + k] * da * (1 - a)) / oa
    img[i + 3] = oa


def paint(img, w, h, sdf, bounds, rgba, grow=0.0, mask=None, offset=0.0):
    x0 = max(0, int(math.floor(bounds[0] - grow - 2 + offset)))
    y0 = max(0, int(math.floor(bounds[1] - grow - 2)))
    x1 = min(w, int(math.ceil(bounds[2] + grow + 2 + offset)))
    y1 = min(h, int(math.ceil(bounds[3] + grow + 2)))
    for y in range(y0, y1):
        for x in range(x0, x1):
            px, py = x + 0.5 - offset, y + 0.5
            d = sdf(px, py) - grow
            cover = min(1.0, max(0.0, 0.5 - d))
            if cover <= 0:
                continue
            if mask:
                cover *= min(1.0, max(0.0, 0.5 + mask(px, py)))
                if cover <= 0:
                    continue
            blend(img, w, x, y, rgba, cover)


def render(src):
    w, h = src["size"]
    img = [0.0] * (w * h * 4)
    default_outline = parse_colour(src.get("outline", "#2b2233"))
    default_width = src.get("outlineWidth", max(1.0, 0.03 * h))
    for part in src["parts"]:
        if "gradient" in part:
            top, bottom = (parse_colour(c) for c in part["gradient"])
            for y in range(h):
                t = (y + 0.5) / h
                c = [top[k] + (bottom[k] - top[k]) * t for k in range(4)]
                for x in range(w):
                    blend(img, w, x, y, c, 1.0)
            continue
        sdf, bounds = make_sdf(part)
        # The middle copy last, so it covers the side edges of its neighbours.
        offsets = [-w, w, 0] if part.get("repeatX") else [0]
        width = part.get("outlineWidth", default_width)
        for off in offsets:
            if width > 0:
                colour = parse_colour(part["outlineColour"]) if "outlineColour" in part else default_outline
                paint(img, w, h, sdf, bounds, colour, grow=width, offset=off)
            if "fill" in part:
                paint(img, w, h, sdf, bounds, parse_colour(part["fill"]), offset=off)
            if "shade" in part:
                dx, dy = part.get("shadeOffset", [0.18 * (bounds[2] - bounds[0]), 0.18 * (bounds[3] - bounds[1])])
                moved, _ = make_sdf(part, -dx, -dy)
                paint(img, w, h, sdf, bounds, parse_colour(part["shade"]), mask=moved, offset=off)
    return w, h, img


def write_png(path, w, h, img):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            i = (y * w + x) * 4
            raw.extend(int(round(max(0.0, min(1.0, img[i + k])) * 255)) for k in range(4))
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


def main(argv):
    sources = argv[1:]
    if not sources:
        for d, _, files in os.walk(os.path.join(ROOT, "Art")):
            sources += [os.path.join(d, f) for f in sorted(files) if f.endswith(".json")]
    for s in sorted(sources):
        rel = os.path.relpath(s, os.path.join(ROOT, "Art"))
        out = os.path.join(ROOT, "Assets", "Sprites", os.path.splitext(rel)[0] + ".png")
        try:
            with open(s) as f:
                src = json.load(f)
            w, h, img = render(src)
        except (ValueError, KeyError, TypeError) as e:
            print("%s: %s" % (s, e), file=sys.stderr)
            return 1
        os.makedirs(os.path.dirname(out), exist_ok=True)
        write_png(out, w, h, img)
        print("%s -> %s (%d x %d)" % (rel, os.path.relpath(out, ROOT), w, h))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
