"""The pea raider (the running boss of the garden, in the arena and in the story chase): a pea-pod warrior
on root legs with a red headband and a leaf scimitar, its sword arm drawn apart so that the animator's
second layer can swing it; its slash waves and the summoning ring.

Each function returns a list of (sprite name, Pic, save options). The raider faces left, pivot at its
feet; the arm's pivot is its shoulder.
"""
import math

from artlib import OUTLINE, Pic, blob, capsule, circle, curve, ellipse, flat, line, part, poly
from stage import DANGER, DANGER_SHADE, GOLD, GOLD_SHADE, OW, PLANT_DARK, PPU, opts

POD, POD_SHADE, POD_DARK = "#5da83c", "#447f2b", "#2f5e1f"
PEA, PEA_SHADE, PEA_LIGHT = "#9ad35c", "#76ad43", "#c9ef97"
EYE, EYE_SHADE = "#f4f1e6", "#d9d4c3"
BLADE, BLADE_SHADE, BLADE_EDGE = "#b7e07a", "#87b653", "#f4ffd8"
WAVE, WAVE_LIGHT = "#d6ff7a", "#f8ffe0"



def leg(ctx, hip, foot, r=0.085):
    part(ctx, capsule(hip, foot, r, r * 0.75), POD_DARK, "#234a18", 0.015, OW)
    toe = (foot[0] - 0.16, foot[1] - 0.02)
    part(ctx, capsule(foot, toe, r * 0.75, r * 0.6), POD_DARK, "#234a18", 0.015, OW)


def head(ctx, cx, cy, mood=0.0, mouth=0.3):
    """The pea head; `mood` 1 is the war cry (brows down, mouth wide)."""
    # Headband tails fly back (to the right: it runs left-facing).
    for k, (dy, ln) in enumerate(((0.05, 0.42), (-0.05, 0.34))):
        wob = 0.05 * math.sin(3 * k + mood * 2)
        part(ctx, poly([(cx + 0.24, cy + 0.1 + dy), (cx + 0.24 + ln, cy + 0.18 + dy + wob),
                        (cx + 0.2 + ln, cy + 0.06 + dy + wob), (cx + 0.24, cy + 0.02 + dy)]),
             DANGER, DANGER_SHADE, 0.02, OW * 0.8)
    part(ctx, circle(cx, cy, 0.3), PEA, PEA_SHADE, 0.06, OW)
    flat(ctx, ellipse(cx - 0.1, cy + 0.14, 0.08, 0.05, -30), PEA_LIGHT, 0.8)
    # The leaf crest on top.
    part(ctx, blob([(cx + 0.02, cy + 0.26), (cx + 0.14, cy + 0.5), (cx + 0.26, cy + 0.44), (cx + 0.12, cy + 0.28)]),
         POD, POD_SHADE, 0.02, OW)
    # The headband across the brow.
    part(ctx, poly([(cx - 0.31, cy + 0.1), (cx + 0.29, cy + 0.16), (cx + 0.29, cy + 0.05), (cx - 0.31, cy + 0.0)]),
         DANGER, DANGER_SHADE, 0.02, OW * 0.8)
    flat(ctx, circle(cx - 0.02, cy + 0.075, 0.035), GOLD)
    # Eyes under an angry brow.
    for ex, r in ((-0.17, 0.075), (0.0, 0.07)):
        part(ctx, circle(cx + ex, cy - 0.06, r), EYE, EYE_SHADE, 0.012, OW * 0.7)
        flat(ctx, circle(cx + ex - 0.03, cy - 0.075, r * 0.5), OUTLINE)
        flat(ctx, circle(cx + ex - 0.045, cy - 0.05, r * 0.15), EYE)
    line(ctx, [(cx - 0.28, cy + 0.0 - 0.03 * mood), (cx - 0.1, cy - 0.04 - 0.03 * mood)], OUTLINE, 0.035)
    line(ctx, [(cx - 0.06, cy - 0.03 - 0.03 * mood), (cx + 0.09, cy + 0.0 - 0.03 * mood)], OUTLINE, 0.035)
    # The mouth: a grim line, wide open for the war cry.
    my = cy - 0.2
    part(ctx, ellipse(cx - 0.12, my, 0.09, 0.015 + 0.06 * mouth), "#3d1f2a", None, 0, OW * 0.7)
    if mouth > 0.25:
        flat(ctx, poly([(cx - 0.19, my + 0.01 + 0.04 * mouth), (cx - 0.05, my + 0.01 + 0.04 * mouth),
                        (cx - 0.06, my + 0.05 * mouth - 0.01), (cx - 0.18, my + 0.05 * mouth - 0.01)]), EYE)


def torso(ctx, cx, cy, lean=0.0, squash=0.0):
    """The pod armour: an upright pod split open at the front, three peas showing."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(14 * lean))
    ctx.scale(1 + 0.1 * squash, 1 - 0.1 * squash)
    pod = blob([(0.0, 0.42), (-0.26, 0.28), (-0.3, -0.05), (-0.16, -0.36), (0.06, -0.42), (0.26, -0.2),
                (0.28, 0.15), (0.16, 0.38)])
    part(ctx, pod, POD, POD_SHADE, 0.06, OW)
    # The open front: a darker split with the peas inside.
    part(ctx, blob([(-0.1, 0.32), (-0.22, 0.05), (-0.18, -0.24), (-0.04, -0.3), (0.0, 0.0)]), POD_DARK, None, 0,
         OW * 0.6)
    for k in range(3):
        part(ctx, circle(-0.11, 0.2 - 0.2 * k, 0.075), PEA, PEA_SHADE, 0.02, OW * 0.6)
    curve(ctx, (0.06, 0.4), (0.22, 0.2), (0.22, -0.1), (0.08, -0.38), POD_SHADE, 0.022)
    # The belt with its buckle.
    part(ctx, poly([(-0.3, -0.2), (0.27, -0.14), (0.26, -0.24), (-0.28, -0.3)]), "#6e4a2e", "#523520", 0.015,
         OW * 0.7)
    part(ctx, poly([(-0.08, -0.17), (0.02, -0.16), (0.02, -0.27), (-0.08, -0.28)]), GOLD, GOLD_SHADE, 0.01,
         OW * 0.6)
    ctx.restore()


def body_frame(stride=0.0, bob=0.0, tuck=0.0, crouch=0.0, lean=0.0, mood=0.0, mouth=0.3):
    """The raider without its sword arm. `tuck` pulls the legs up (the leap), `crouch` bends them
    (a landing), `lean` tips the body forward (a lunge)."""
    pic = Pic(760, 700, PPU, 380, 640)
    ctx = pic.ctx
    hip_y = 0.62 - 0.22 * crouch + 0.12 * tuck
    for side, phase in ((1, -1.0), (-1, 1.0)):
        s = stride * phase
        hip = (0.05 * side, hip_y + bob)
        if tuck > 0:
            knee = (hip[0] - 0.18 * tuck, hip[1] - 0.2)
            foot = (knee[0] + 0.12 * tuck * side, knee[1] - 0.18)
        else:
            foot = (hip[0] + 0.3 * s, 0.02 + max(0.0, -s) * 0.14 + 0.1 * crouch * 0)
            knee = ((hip[0] + foot[0]) / 2 - 0.06 - 0.12 * crouch, (hip[1] + foot[1]) / 2 + 0.04)
        ctx.save()
        leg(ctx, hip, knee)
        leg(ctx, knee, foot, 0.07)
        ctx.restore()
    torso(ctx, 0.02 - 0.08 * lean, hip_y + 0.38 + bob, lean, crouch)
    head(ctx, -0.04 - 0.2 * lean, hip_y + 1.02 + bob - 0.06 * crouch, mood, mouth)
    # The free arm (the one without the sword) swings opposite the stride.
    sh = (0.16 - 0.08 * lean, hip_y + 0.66 + bob)
    hand = (sh[0] + 0.16 - 0.22 * stride * (1 - tuck), sh[1] - 0.34 + 0.2 * tuck)
    part(ctx, capsule(sh, hand, 0.06, 0.05), POD_DARK, "#234a18", 0.012, OW)
    part(ctx, circle(hand[0], hand[1], 0.07), POD, POD_SHADE, 0.015, OW)
    return pic


def arm():
    """The sword arm from the shoulder (its pivot), pointing down and forward, the scimitar's blade curving
    up in front of it. The animator turns it about the shoulder."""
    pic = Pic(640, 760, PPU, 220, 250)
    ctx = pic.ctx
    hand = (-0.2, -0.46)
    part(ctx, capsule((0.0, 0.0), hand, 0.075, 0.06), POD_DARK, "#234a18", 0.012, OW)
    # The blade: a curved leaf from the guard, edge towards the front.
    g = (hand[0] - 0.08, hand[1] + 0.02)
    tip = (g[0] - 0.95, g[1] + 0.72)
    blade = blob([g, (g[0] - 0.3, g[1] + 0.32), (tip[0] + 0.1, tip[1] - 0.05), tip, (tip[0] + 0.28, tip[1] - 0.2),
                  (g[0] - 0.2, g[1] + 0.12)], 0.9)
    part(ctx, blade, BLADE, BLADE_SHADE, 0.04, OW)
    curve(ctx, (g[0] - 0.06, g[1] + 0.06), (g[0] - 0.4, g[1] + 0.4), (tip[0] + 0.25, tip[1] - 0.05),
          (tip[0] + 0.04, tip[1] - 0.01), BLADE_EDGE, 0.025)
    curve(ctx, (g[0] - 0.1, g[1] + 0.1), (g[0] - 0.3, g[1] + 0.22), (tip[0] + 0.4, tip[1] - 0.25),
          (tip[0] + 0.2, tip[1] - 0.14), BLADE_SHADE, 0.016)
    # The guard and the grip, red-orange: the part that hurts.
    part(ctx, ellipse(g[0], g[1], 0.12, 0.05, 40), DANGER, DANGER_SHADE, 0.015, OW * 0.8)
    part(ctx, capsule((g[0] + 0.03, g[1] - 0.03), (g[0] + 0.12, g[1] - 0.14), 0.035), "#6e4a2e", None, 0, OW * 0.7)
    part(ctx, circle(hand[0], hand[1], 0.08), POD, POD_SHADE, 0.015, OW)
    return pic


def trail():
    """The sweep of a slash, drawn on the arm: a pale crescent swept round the shoulder."""
    pic = Pic(700, 700, PPU, 350, 350)
    ctx = pic.ctx
    ctx.new_path()
    ctx.arc(0, 0, 1.3, math.radians(95), math.radians(235))
    ctx.arc_negative(-0.18, 0.05, 1.02, math.radians(230), math.radians(100))
    ctx.close_path()
    ctx.set_source_rgba(0.97, 1, 0.86, 0.55)
    ctx.fill()
    ctx.new_path()
    ctx.arc(0, 0, 1.3, math.radians(110), math.radians(220))
    ctx.arc_negative(-0.08, 0.02, 1.18, math.radians(218), math.radians(112))
    ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.fill()
    return pic


def wave(low):
    """A slash wave flying left: the land one a tall crescent along the ground, the sky one a flatter
    crescent that comes down at a slant. Centre pivot."""
    pic = Pic(360, 420, PPU, 180, 210)
    ctx = pic.ctx
    h = 0.8 if low else 0.55
    w = 0.32 if low else 0.4
    outer = blob([(0.12, h), (-w, h * 0.45), (-w - 0.08, 0.0), (-w, -h * 0.45), (0.12, -h), (-0.1, -h * 0.4),
                  (-0.16, 0.0), (-0.1, h * 0.4)], 0.8)
    part(ctx, outer, WAVE, "#a7d84a", 0.05, OW, outline=DANGER_SHADE)
    inner = blob([(0.0, h * 0.7), (-w + 0.02, h * 0.3), (-w - 0.03, 0.0), (-w + 0.02, -h * 0.3), (0.0, -h * 0.7),
                  (-w * 0.5, 0.0)], 0.8)
    flat(ctx, inner, WAVE_LIGHT, 0.9)
    for k in range(3):
        y = (k - 1) * h * 0.5
        line(ctx, [(0.05, y), (0.16 + 0.04 * k, y * 1.1)], WAVE, 0.025, 0.7)
    return pic


def ring(t):
    """The summoning ring on the ground in front of the raider, growing with t (0..1). Centre pivot."""
    pic = Pic(420, 200, PPU, 210, 100)
    ctx = pic.ctx
    rx, ry = 0.5 + 0.45 * t, 0.12 + 0.1 * t
    ctx.new_path()
    ellipse(0, 0, rx, ry)(ctx)
    ctx.set_source_rgba(0.42, 0.75, 0.29, 0.5 * (1 - 0.4 * t))
    ctx.fill()
    ctx.new_path()
    ellipse(0, 0, rx, ry)(ctx)
    ctx.set_source_rgba(0.84, 1, 0.48, 0.95)
    ctx.set_line_width(0.04)
    ctx.stroke()
    for k in range(6):
        a = 2 * math.pi * k / 6 + t
        x, y = rx * 0.7 * math.cos(a), ry * 0.7 * math.sin(a)
        flat(ctx, circle(x, y, 0.035), "#f8ffe0")
    return pic


# The body's poses: sprite name -> body_frame arguments.
POSES = {"RaiderIdle%d" % i: dict(bob=-0.02 * i, crouch=0.05 * i) for i in range(2)}
for _i in range(4):
    _s = math.sin(2 * math.pi * _i / 4)
    POSES["RaiderRun%d" % _i] = dict(stride=_s, bob=0.04 * abs(_s))
POSES.update({
    "RaiderJump": dict(tuck=1.0, mood=1.0, mouth=0.8),
    "RaiderLand": dict(crouch=1.0, mood=0.6),
    "RaiderLunge": dict(stride=0.8, lean=1.0, mood=1.0, mouth=1.0),
    "RaiderCry": dict(crouch=0.3, mood=1.0, mouth=1.0),
})


def shoulder(stride=0.0, bob=0.0, tuck=0.0, crouch=0.0, lean=0.0, **_):
    """Where the sword arm hangs in a pose (world units from the feet): the arm object's local position."""
    hip_y = 0.62 - 0.22 * crouch + 0.12 * tuck
    return (round(-0.06 - 0.1 * lean, 4), round(hip_y + 0.68 + bob - 0.04 * crouch, 4))


def everything():
    out = [("Bosses/" + name, body_frame(**kw), opts()) for name, kw in POSES.items()]
    out.append(("Bosses/RaiderArm", arm(), opts()))
    out.append(("Bosses/RaiderTrail", trail(), opts()))
    # The waves point right, as their movers turn them to face their flight.
    out.append(("Bosses/RaiderWaveLow", wave(True), opts(mirror=True)))
    out.append(("Bosses/RaiderWaveHigh", wave(False), opts(mirror=True)))
    for i in range(3):
        out.append(("Bosses/RaiderRing%d" % i, ring(i / 2), opts()))
    return out
