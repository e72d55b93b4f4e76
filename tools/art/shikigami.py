"""The shikigami (the hovering boss of the temple garden): a paper doll cut from a talisman, wide sleeves
for arms, a red seal on its face and ribbon tails; its sleeve sweeps, the paper charms it throws, the
cross it rolls along the ground and the spirit flame that bursts from the ground.

Each function returns a list of (sprite name, Pic, save options). The shikigami faces left, pivot at the
centre of its body (it hovers); the flame's pivot is its root on the ground.
"""
import math

from artlib import OUTLINE, Pic, blob, circle, curve, ellipse, flat, line, part, poly
from stage import DANGER, DANGER_SHADE, GOLD, GOLD_SHADE, OW, PPU, opts

PAPER, PAPER_SHADE, PAPER_DARK = "#f2ecdc", "#d3c8ae", "#a99c80"
SEAL, SEAL_SHADE = "#c8343c", "#98222c"
INK = "#2b2233"
GLOW = "#9fe7ff"
FLAME, FLAME_SHADE, FLAME_CORE = "#6fd6ff", "#3a8fd0", "#e8fbff"


def sleeve(ctx, shoulder, angle, length=0.95, width=0.42, flutter=0.0):
    """A wide paper sleeve hanging from the shoulder, `angle` degrees forward (towards -x) of straight down."""
    a = math.radians(angle)
    d = (-math.sin(a), -math.cos(a))
    n = (-d[1], d[0])
    tip = (shoulder[0] + d[0] * length, shoulder[1] + d[1] * length)
    w0, w1 = 0.12, width
    f = flutter * 0.06
    pts = [(shoulder[0] + n[0] * w0, shoulder[1] + n[1] * w0),
           (tip[0] + n[0] * w1 + d[0] * f, tip[1] + n[1] * w1 + d[1] * f),
           (tip[0] + d[0] * 0.1, tip[1] + d[1] * 0.1),
           (tip[0] - n[0] * w1 * 0.6 - d[0] * f, tip[1] - n[1] * w1 * 0.6 - d[1] * f),
           (shoulder[0] - n[0] * w0, shoulder[1] - n[1] * w0)]
    part(ctx, poly(pts), PAPER, PAPER_SHADE, 0.04, OW)
    # The cuff: a red band and a fold line.
    c0 = (tip[0] + n[0] * w1 * 0.9 - d[0] * 0.12, tip[1] + n[1] * w1 * 0.9 - d[1] * 0.12)
    c1 = (tip[0] - n[0] * w1 * 0.55 - d[0] * 0.12, tip[1] - n[1] * w1 * 0.55 - d[1] * 0.12)
    line(ctx, [c0, c1], SEAL, 0.05)
    line(ctx, [(shoulder[0] + d[0] * 0.3, shoulder[1] + d[1] * 0.3), (tip[0] - d[0] * 0.25, tip[1] - d[1] * 0.25)],
         PAPER_DARK, 0.015)
    return tip


def body_frame(front=20.0, back=-10.0, bob=0.0, tilt=0.0, glow=0.0, howl=0.0, flutter=0.0, sink=0.0):
    """`front` and `back` are the two sleeves' angles; `glow` lights the seal and the aura (a cast about to
    leave), `howl` opens the mouth under the seal, `sink` hides the lower body as if in the ground."""
    pic = Pic(900, 900, PPU, 450, 450)
    ctx = pic.ctx
    ctx.save()
    ctx.translate(0, bob)
    ctx.rotate(math.radians(tilt))
    if glow > 0:
        flat(ctx, circle(0, 0.1, 1.25), GLOW, 0.18 * glow)
        flat(ctx, circle(0, 0.1, 0.95), GLOW, 0.2 * glow)
    # Ribbon tails behind (to the right).
    for k, y in enumerate((0.45, 0.3)):
        w = 0.12 * math.sin(flutter * 3 + k)
        curve(ctx, (0.3, y), (0.8, y + 0.1 + w), (1.0, y - 0.3 - w), (1.35, y - 0.2 + w), OUTLINE, 0.1)
        curve(ctx, (0.3, y), (0.8, y + 0.1 + w), (1.0, y - 0.3 - w), (1.35, y - 0.2 + w), SEAL, 0.06)
    sleeve(ctx, (0.22, 0.32), back, 0.9, 0.36, flutter)
    # The paper body: a long skirt that tapers into a torn point.
    skirt = blob([(-0.3, 0.35), (0.32, 0.35), (0.42, -0.4), (0.28, -1.0 + sink), (0.08, -1.25 + sink),
                  (-0.04, -1.05 + sink), (-0.18, -1.22 + sink), (-0.36, -0.9 + sink), (-0.42, -0.35)], 0.7)
    part(ctx, skirt, PAPER, PAPER_SHADE, 0.07, OW)
    for x in (-0.18, 0.05, 0.24):
        line(ctx, [(x, 0.25), (x * 1.2, -0.85 + sink)], PAPER_SHADE, 0.02)
    # The sash, with its knot.
    part(ctx, poly([(-0.36, 0.12), (0.36, 0.16), (0.38, 0.0), (-0.38, -0.04)]), SEAL, SEAL_SHADE, 0.02, OW * 0.8)
    part(ctx, circle(0.02, 0.06, 0.08), GOLD, GOLD_SHADE, 0.015, OW * 0.7)
    # The head: a paper disc with the red seal hanging over its face.
    part(ctx, circle(0, 0.78, 0.36), PAPER, PAPER_SHADE, 0.05, OW)
    part(ctx, poly([(-0.2, 1.08), (0.06, 1.1), (0.04, 0.56), (-0.22, 0.54)]), SEAL, SEAL_SHADE, 0.02, OW * 0.7)
    # Ink marks on the seal.
    line(ctx, [(-0.14, 1.0), (-0.02, 1.0)], GOLD, 0.025)
    line(ctx, [(-0.08, 1.03), (-0.08, 0.62)], GOLD, 0.025)
    line(ctx, [(-0.15, 0.82), (-0.01, 0.86)], GOLD, 0.025)
    if glow > 0:
        flat(ctx, poly([(-0.2, 1.08), (0.06, 1.1), (0.04, 0.56), (-0.22, 0.54)]), "#ffe27a", 0.5 * glow)
    # One fierce eye shows beside the seal.
    part(ctx, ellipse(-0.27, 0.82, 0.06, 0.085), "#fff6e0", None, 0, OW * 0.7)
    flat(ctx, ellipse(-0.29, 0.8, 0.03, 0.055), INK)
    line(ctx, [(-0.36, 0.95), (-0.2, 0.9)], INK, 0.03)
    if howl > 0:
        part(ctx, ellipse(-0.2, 0.5, 0.1, 0.03 + 0.1 * howl), "#3d1f2a", None, 0, OW * 0.7)
        for k in range(3):
            x = -0.27 + 0.07 * k
            flat(ctx, poly([(x, 0.5 + 0.03 + 0.09 * howl), (x + 0.04, 0.5 + 0.03 + 0.09 * howl),
                            (x + 0.02, 0.5 + 0.09 * howl - 0.03)]), "#fff6e0")
    tip = sleeve(ctx, (-0.22, 0.3), front, 0.95, 0.42, flutter)
    if glow > 0:
        flat(ctx, circle(tip[0], tip[1], 0.2), "#ffe27a", 0.7 * glow)
        flat(ctx, circle(tip[0], tip[1], 0.1), "#fffbe8", glow)
    ctx.restore()
    return pic


def sweep(high):
    """The paper blur of a sleeve strike, towards the left: high above the hero's head or low along the
    ground. Its pivot is the boss's centre, so it hangs on the boss as a child at (0, 0)."""
    pic = Pic(900, 900, PPU, 650, 450)
    ctx = pic.ctx
    if high:
        a0, a1, cy = 120, 215, 0.5
    else:
        a0, a1, cy = 170, 250, -0.1
    ctx.new_path()
    ctx.arc(0, cy, 2.3, math.radians(a0), math.radians(a1))
    ctx.arc_negative(0.2, cy, 1.8, math.radians(a1 - 4), math.radians(a0 + 6))
    ctx.close_path()
    ctx.set_source_rgba(0.95, 0.93, 0.86, 0.75)
    ctx.fill()
    ctx.new_path()
    ctx.arc(0, cy, 2.3, math.radians(a0 + 10), math.radians(a1 - 6))
    ctx.arc_negative(0.05, cy, 2.1, math.radians(a1 - 8), math.radians(a0 + 12))
    ctx.close_path()
    ctx.set_source_rgba(0.78, 0.2, 0.24, 0.85)
    ctx.fill()
    return pic


def charm(lit):
    """A paper charm flying left, point first; `lit` is its brighter second frame. Centre pivot."""
    pic = Pic(200, 120, PPU, 100, 60)
    ctx = pic.ctx
    if lit:
        flat(ctx, ellipse(0.02, 0, 0.32, 0.17), "#ffe27a", 0.35)
    part(ctx, poly([(-0.3, 0.0), (-0.18, 0.1), (0.24, 0.1), (0.24, -0.1), (-0.18, -0.1)]), PAPER, PAPER_SHADE,
         0.02, OW * 0.7)
    line(ctx, [(-0.12, 0.0), (0.18, 0.0)], SEAL, 0.035)
    line(ctx, [(0.02, 0.06), (0.02, -0.06)], SEAL, 0.025)
    flat(ctx, circle(-0.2, 0.0, 0.025), SEAL)
    for k in range(3):
        line(ctx, [(0.26 + 0.06 * k, 0.05 - 0.05 * k), (0.34 + 0.08 * k, 0.06 - 0.06 * k)], GLOW, 0.02, 0.7)
    return pic


def cross(spin):
    """The big paper cross that rolls along the ground; `spin` (degrees) turns it. Centre pivot."""
    pic = Pic(300, 300, PPU, 150, 150)
    ctx = pic.ctx
    ctx.rotate(math.radians(spin))
    arm = 0.6
    w = 0.16
    shape = poly([(-w, arm), (w, arm), (w, w), (arm, w), (arm, -w), (w, -w), (w, -arm), (-w, -arm), (-w, -w),
                  (-arm, -w), (-arm, w), (-w, w)])
    part(ctx, shape, PAPER, PAPER_SHADE, 0.03, OW, outline=SEAL_SHADE)
    for k in range(4):
        a = math.radians(90 * k)
        p = (0.42 * math.cos(a), 0.42 * math.sin(a))
        flat(ctx, circle(p[0], p[1], 0.06), DANGER)
    part(ctx, circle(0, 0, 0.13), SEAL, SEAL_SHADE, 0.02, OW * 0.7)
    flat(ctx, circle(0, 0, 0.05), GOLD)
    return pic


def flame(t):
    """A spirit flame from the ground, t 0 the warning glyph, then growing (0.5) and full (1). Root pivot."""
    pic = Pic(300, 420, PPU, 150, 380)
    ctx = pic.ctx
    ctx.new_path()
    ellipse(0, 0.02, 0.5, 0.1)(ctx)
    ctx.set_source_rgba(0.78, 0.2, 0.24, 0.55 if t == 0 else 0.3)
    ctx.fill()
    ctx.new_path()
    ellipse(0, 0.02, 0.5, 0.1)(ctx)
    ctx.set_source_rgba(1, 0.89, 0.48, 0.95)
    ctx.set_line_width(0.03)
    ctx.stroke()
    if t == 0:
        line(ctx, [(-0.25, 0.02), (0.25, 0.02)], SEAL, 0.04)
        line(ctx, [(0.0, -0.05), (0.0, 0.09)], SEAL, 0.04)
        return pic
    h = 1.1 * t
    outer = blob([(0.0, h + 0.15), (-0.18, h * 0.6), (-0.36, h * 0.2), (-0.3, 0.02), (0.3, 0.02), (0.36, h * 0.25),
                  (0.2, h * 0.65)], 0.9)
    part(ctx, outer, FLAME, FLAME_SHADE, 0.05, OW, outline="#1f3f6a")
    flat(ctx, blob([(0.02, h * 0.8), (-0.14, h * 0.35), (-0.1, 0.05), (0.14, 0.05), (0.14, h * 0.4)], 0.9),
         FLAME_CORE, 0.9)
    return pic


# The poses: (front sleeve, back sleeve, tilt, glow, howl, sink)
POSES = {
    "Howl": (150, -150, 8, 0.6, 1.0, 0.0),
    "CastUp": (160, -40, 6, 1.0, 0.3, 0.0),
    "CastDown": (55, -20, -10, 1.0, 0.0, 0.0),
    "CastPlus": (100, -100, 0, 1.0, 0.4, 0.0),
    "Shoot": (95, 10, -6, 0.8, 0.0, 0.0),
    "HitUpRaise": (-30, -150, 14, 0.5, 0.2, 0.0),   # the high strike winding up: the sleeve thrown back high
    "HitUpStrike": (135, 20, -12, 0.0, 0.6, 0.0),
    "HitDownRaise": (-60, 40, -16, 0.5, 0.2, 0.0),  # the low strike winding up: crouched, sleeve low behind
    "HitDownStrike": (35, -30, 16, 0.0, 0.6, 0.0),
    "Sunk": (60, -60, 0, 0.3, 0.4, 0.9),
}


def everything():
    out = []
    for i in range(4):
        s = math.sin(2 * math.pi * i / 4)
        out.append(("Bosses/ShikigamiIdle%d" % i,
                    body_frame(front=18 + 6 * s, back=-12 - 6 * s, bob=0.05 * s, flutter=i), opts()))
    for name, (f, b, tilt, glow, howl, sink) in POSES.items():
        out.append(("Bosses/Shikigami" + name,
                    body_frame(f, b, 0.0, tilt, glow, howl, 1.0, sink), opts()))
    out.append(("Bosses/ShikigamiSweepHigh", sweep(True), opts()))
    out.append(("Bosses/ShikigamiSweepLow", sweep(False), opts()))
    # The charms point right, as their movers turn them to face their flight.
    out.append(("Bosses/ShikigamiCharm0", charm(False), opts(mirror=True)))
    out.append(("Bosses/ShikigamiCharm1", charm(True), opts(mirror=True)))
    for i in range(2):
        out.append(("Bosses/ShikigamiCross%d" % i, cross(45 * i), opts()))
    for i, t in enumerate((0.0, 0.5, 1.0)):
        out.append(("Bosses/ShikigamiFlame%d" % i, flame(t), opts()))
    return out
