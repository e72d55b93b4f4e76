"""Drawing helpers shared by the stage art: flat two-tone shapes with a dark outline, drawn with cairo in
world units (y up) and saved as trimmed PNG sprites with their pivot beside them.

Every part is drawn the same way: its outline (the shape grown by the outline width), its base colour,
then its shade, the rim of the shape that a copy moved towards the light (upper left) does not cover.
"""
import json
import math
import os

import cairo

OUTLINE = "#2b2233"


def rgba(text, alpha=None):
    t = text.lstrip("#")
    v = [int(t[i:i + 2], 16) / 255.0 for i in range(0, len(t), 2)]
    if len(v) == 3:
        v.append(1.0)
    if alpha is not None:
        v[3] = alpha
    return v


def mix(a, b, t):
    ca, cb = rgba(a), rgba(b)
    return "#" + "".join("%02x" % int(round((ca[k] + (cb[k] - ca[k]) * t) * 255)) for k in range(3))


class Pic:
    """A picture of w x h pixels; world point (0, 0) sits at pixel (ox, oy) from the top-left."""

    def __init__(self, w, h, ppu, ox=None, oy=None):
        self.w, self.h, self.ppu = w, h, ppu
        self.ox = w / 2 if ox is None else ox
        self.oy = h / 2 if oy is None else oy
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.translate(self.ox, self.oy)
        self.ctx.scale(ppu, -ppu)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)


def source(ctx, colour, alpha=None):
    c = rgba(colour, alpha) if isinstance(colour, str) else colour
    ctx.set_source_rgba(*c)


# Shapes: functions that add a closed path to a context, in the context's current user space.

def circle(cx, cy, r):
    def f(ctx):
        ctx.new_sub_path()
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
        ctx.close_path()
    return f


def ellipse(cx, cy, rx, ry, angle=0.0):
    def f(ctx):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(angle))
        ctx.scale(rx, ry)
        ctx.new_sub_path()
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.close_path()
        ctx.restore()
    return f


def poly(points):
    def f(ctx):
        ctx.move_to(*points[0])
        for p in points[1:]:
            ctx.line_to(*p)
        ctx.close_path()
    return f


def blob(points, tension=1.0):
    """A smooth closed curve through the points (Catmull-Rom turned into Bezier segments)."""
    n = len(points)

    def f(ctx):
        ctx.move_to(*points[0])
        for i in range(n):
            p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
            c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
            c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
            ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
        ctx.close_path()
    return f


def rbox(x0, y0, x1, y1, r):
    def f(ctx):
        rr = min(r, abs(x1 - x0) / 2, abs(y1 - y0) / 2)
        ctx.new_sub_path()
        ctx.arc(x1 - rr, y1 - rr, rr, 0, math.pi / 2)
        ctx.arc(x0 + rr, y1 - rr, rr, math.pi / 2, math.pi)
        ctx.arc(x0 + rr, y0 + rr, rr, math.pi, 1.5 * math.pi)
        ctx.arc(x1 - rr, y0 + rr, rr, 1.5 * math.pi, 2 * math.pi)
        ctx.close_path()
    return f


def capsule(p0, p1, r0, r1=None):
    """The convex hull of two circles: a limb from p0 (radius r0) to p1 (radius r1)."""
    r1 = r0 if r1 is None else r1

    def f(ctx):
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        length = math.hypot(dx, dy)
        if length < 1e-6:
            circle(p0[0], p0[1], max(r0, r1))(ctx)
            return
        phi = math.atan2(dy, dx)
        a = math.acos(max(-1.0, min(1.0, (r0 - r1) / length)))
        ctx.new_sub_path()
        ctx.arc(p1[0], p1[1], r1, phi - a, phi + a)
        ctx.arc(p0[0], p0[1], r0, phi + a, phi + 2 * math.pi - a)
        ctx.close_path()
    return f


def union(*shapes):
    def f(ctx):
        for s in shapes:
            s(ctx)
    return f


def part(ctx, shape, fill, shade=None, offset=0.035, width=0.03, outline=OUTLINE, alpha=1.0):
    """Outline, base and shade of one shape. `offset` is how far the light's copy is moved."""
    if width > 0:
        ctx.new_path()
        shape(ctx)
        source(ctx, outline, alpha)
        ctx.set_line_width(2 * width)
        ctx.stroke()
    ctx.new_path()
    shape(ctx)
    source(ctx, fill, alpha)
    ctx.fill()
    if shade:
        ctx.save()
        ctx.new_path()
        shape(ctx)
        ctx.clip()
        source(ctx, shade, alpha)
        ctx.paint()
        ctx.new_path()
        ctx.translate(-offset, offset)
        shape(ctx)
        source(ctx, fill, alpha)
        ctx.fill()
        ctx.restore()
    ctx.new_path()


def flat(ctx, shape, colour, alpha=None):
    ctx.new_path()
    shape(ctx)
    source(ctx, colour, alpha)
    ctx.fill()


def line(ctx, points, colour=OUTLINE, width=0.02, alpha=None):
    ctx.new_path()
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    source(ctx, colour, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def curve(ctx, p0, c0, c1, p1, colour=OUTLINE, width=0.02, alpha=None):
    ctx.new_path()
    ctx.move_to(*p0)
    ctx.curve_to(c0[0], c0[1], c1[0], c1[1], p1[0], p1[1])
    source(ctx, colour, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def stitches(ctx, p0, p1, count, size=0.025, colour=OUTLINE, width=0.014):
    """A seam from p0 to p1 with cross stitches."""
    line(ctx, [p0, p1], colour, width)
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    length = math.hypot(dx, dy) or 1
    nx, ny = -dy / length * size, dx / length * size
    for i in range(count):
        t = (i + 0.5) / count
        cx, cy = p0[0] + dx * t, p0[1] + dy * t
        line(ctx, [(cx - nx, cy - ny), (cx + nx, cy + ny)], colour, width)


def rotate(p, deg, about=(0.0, 0.0)):
    a = math.radians(deg)
    x, y = p[0] - about[0], p[1] - about[1]
    return (about[0] + x * math.cos(a) - y * math.sin(a), about[1] + x * math.sin(a) + y * math.cos(a))


def add(p, q, k=1.0):
    return (p[0] + q[0] * k, p[1] + q[1] * k)


def down(deg):
    """Unit vector of a limb `deg` degrees forward (towards +x) of straight down."""
    a = math.radians(deg)
    return (math.sin(a), -math.cos(a))


def faded_face(ctx, face, stops, depth):
    """The face of the ground below a land's end over a pit: the polygon `face` filled with a gradient of
    (t, colour) stops from the surface down to `depth`, its outline fading with the light."""
    grad = cairo.LinearGradient(0, 0, 0, -depth)
    for t, c in stops:
        grad.add_color_stop_rgba(t, *rgba(c))
    ctx.new_path()
    ctx.move_to(*face[0])
    for q in face[1:]:
        ctx.line_to(*q)
    ctx.close_path()
    ctx.set_source(grad)
    ctx.fill()
    for k in range(len(face) - 3):
        fade = 1 - min(1, -face[k + 1][1] / 1.6)
        if fade > 0:
            line(ctx, [face[k], face[k + 1]], OUTLINE, 0.03, fade)


def mirrored(surface):
    w, h = surface.get_width(), surface.get_height()
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(out)
    c.translate(w, 0)
    c.scale(-1, 1)
    c.set_source_surface(surface, 0, 0)
    c.paint()
    return out


def alpha_bounds(surface):
    """Smallest box (x0, y0, x1, y1) holding every pixel that is not fully transparent; None if empty."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = bytes(surface.get_data())
    rows = [y for y in range(h) if any(data[y * stride + 3:y * stride + 4 * w:4])]
    if not rows:
        return None
    x0, x1 = w, 0
    for y in rows:
        row = data[y * stride + 3:y * stride + 4 * w:4]
        first = next(i for i, a in enumerate(row) if a)
        last = w - 1 - next(i for i, a in enumerate(reversed(row)) if a)
        x0, x1 = min(x0, first), max(x1, last)
    return x0, rows[0], x1 + 1, rows[-1] + 1


def crop(surface, box):
    x0, y0, x1, y1 = box
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, x1 - x0, y1 - y0)
    c = cairo.Context(out)
    c.set_source_surface(surface, -x0, -y0)
    c.paint()
    return out


class SpriteWriter:
    """Writes sprites under Assets/Sprites and remembers them for the contact sheet."""

    def __init__(self, root):
        self.root = root
        self.written = []  # (name, path, info)

    def save(self, name, pic, trim=True, pivot=None, border=None, margin=2, mirror=False, extra=None,
             trim_top=False):
        """Saves pic as Sprites/<name>.png. The pivot is the picture's world origin unless given
        (0..1 of the saved rectangle from its bottom-left). Trimming keeps `margin` clear pixels;
        `trim_top` alone cuts only the clear rows above (a strip that tiles sideways keeps its width
        and its bottom, so its pages hold no empty sky)."""
        surface = mirrored(pic.surface) if mirror else pic.surface
        ox = pic.w - pic.ox if mirror else pic.ox
        oy = pic.oy
        box = (0, 0, pic.w, pic.h)
        if trim:
            b = alpha_bounds(surface)
            if b is None:
                raise ValueError(name + ": the picture is empty")
            # The origin stays inside, so pivots are always within the sprite.
            box = (max(0, min(b[0] - margin, int(ox))), max(0, min(b[1] - margin, int(oy))),
                   min(pic.w, max(b[2] + margin, int(ox) + 1)), min(pic.h, max(b[3] + margin, int(oy) + 1)))
            surface = crop(surface, box)
        elif trim_top:
            b = alpha_bounds(surface)
            if b is None:
                raise ValueError(name + ": the picture is empty")
            box = (0, max(0, min(b[1] - margin, int(oy))), pic.w, pic.h)
            surface = crop(surface, box)
        w, h = box[2] - box[0], box[3] - box[1]
        if pivot is None:
            pivot = ((ox - box[0]) / w, (box[3] - oy) / h)
        path = os.path.join(self.root, "Assets", "Sprites", name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        surface.write_to_png(path)
        info = {"pivot": [round(pivot[0], 4), round(pivot[1], 4)], "pixelsPerUnit": pic.ppu}
        if border:
            info["border"] = border
        if extra:
            info.update(extra)
        with open(path[:-4] + ".json", "w") as f:
            json.dump(info, f)
            f.write("\n")
        self.written.append((name, path, dict(info, size=[w, h])))
        return info
