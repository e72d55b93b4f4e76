"""The bosses: ZombieKun, the flying zombie head (also the story stage's version), with its mouth on a
layer of its own, its spit, its howl rings, and the red eye and charge streaks of the story charge; and
GhostHead, the ghost head in its pot, with its mouth, its charging aura, its ghost fire and the pillars
of its charged attack.

Each function returns a list of (sprite name, Pic, save options), as tools/art/stage.py does. Bosses face
left (an unmirrored boss faces left); the head's pivot is its centre, the mouth's the mouth's centre.
"""
import math

from artlib import OUTLINE, Pic, blob, capsule, circle, curve, ellipse, flat, line, part, poly, rbox, stitches
from stage import DANGER, DANGER_SHADE, PPU, opts

SKIN, SKIN_SHADE, SKIN_DARK = "#93ad84", "#6f8a64", "#566f4e"
HAIR, HAIR_SHADE = "#4b3a5e", "#35284a"
WING, WING_SHADE, WING_BONE = "#5b4a6e", "#433654", "#cfc2a8"
EYE, EYE_SHADE = "#f4f1e6", "#d9d4c3"
GLOW, GLOW_LIGHT = "#a6f05a", "#e6ffb0"
MOUTH, MOUTH_DARK, TONGUE = "#5a2a3a", "#3a1626", "#d86a7a"
OW = 0.035

# Where the mouth sits on the head (the mouth object's local position in the template).
MOUTH_AT = (-0.42, -0.38)


def wing(ctx, side, flap):
    """A ragged bat wing of torn cloth on a bone; side -1 is the front (left) one, +1 the back one."""
    ctx.save()
    # The front wing, smaller, peeks out behind the head's upper edge, clear of the eyes and the mouth.
    ctx.translate(0.45 * side, 0.15 if side > 0 else 0.45)
    if side < 0:
        ctx.scale(0.85, 0.85)
    ctx.rotate(math.radians((25 - 50 * flap) * side))
    sx = side
    bone = [(0, 0), (0.55 * sx, 0.55), (1.05 * sx, 0.35)]
    tips = [(1.05 * sx, 0.35), (0.95 * sx, -0.15), (0.7 * sx, 0.05), (0.55 * sx, -0.35), (0.35 * sx, -0.1),
            (0.1 * sx, -0.3), (0.0, -0.05)]
    part(ctx, poly(bone[:2] + tips), WING if side > 0 else WING_SHADE, WING_SHADE if side > 0 else HAIR_SHADE,
         0.05, OW * 0.8)
    line(ctx, bone, OUTLINE, 0.09)
    line(ctx, bone, WING_BONE, 0.05)
    for t in (tips[1], tips[3], tips[5]):
        line(ctx, [bone[1], t], OUTLINE, 0.025)
    ctx.restore()


def head_frame(flap=0.0, bob=0.0, squint=0.0, dizzy=False):
    pic = Pic(720, 640, PPU, 360, 320)
    ctx = pic.ctx
    ctx.translate(0, bob)
    wing(ctx, 1, flap)
    wing(ctx, -1, flap)
    # The head: a big lumpy skull, green-grey, stitched across the crown.
    head = blob([(-0.78, 0.1), (-0.62, 0.62), (-0.1, 0.86), (0.45, 0.75), (0.8, 0.25), (0.72, -0.35),
                 (0.3, -0.72), (-0.35, -0.74), (-0.75, -0.38)])
    part(ctx, head, SKIN, SKIN_SHADE, 0.08, OW)
    # Hair tufts, ragged.
    part(ctx, poly([(-0.55, 0.6), (-0.35, 0.98), (-0.2, 0.72), (0.0, 1.04), (0.15, 0.74), (0.38, 0.95),
                    (0.45, 0.66), (0.1, 0.8), (-0.3, 0.74)]), HAIR, HAIR_SHADE, 0.04, OW)
    stitches(ctx, (-0.2, 0.55), (0.45, 0.3), 6, 0.05, OUTLINE, 0.022)
    line(ctx, [(-0.2, 0.55), (0.45, 0.3)], SKIN_DARK, 0.02)
    # Ear, and a patch on the cheek.
    part(ctx, ellipse(0.66, 0.0, 0.13, 0.2), SKIN, SKIN_SHADE, 0.03, OW * 0.8)
    part(ctx, blob([(0.15, -0.2), (0.42, -0.16), (0.44, -0.42), (0.18, -0.46)]), "#7f9bb8", "#627e9b", 0.03, OW * 0.7)
    stitches(ctx, (0.15, -0.2), (0.18, -0.46), 3, 0.03, OUTLINE, 0.014)
    # Eyes: a big round one and a small sunken one, both looking left at the hero.
    if dizzy:
        for (x, y, r) in ((-0.38, 0.22, 0.2), (0.05, 0.27, 0.13)):
            line(ctx, [(x - r, y + r), (x + r, y - r)], OUTLINE, 0.05)
            line(ctx, [(x - r, y - r), (x + r, y + r)], OUTLINE, 0.05)
    else:
        part(ctx, circle(-0.38, 0.22, 0.22), EYE, EYE_SHADE, 0.04, OW * 0.8)
        flat(ctx, circle(-0.47, 0.2 - 0.04 * squint, 0.11), OUTLINE)
        flat(ctx, circle(-0.5, 0.25, 0.035), EYE)
        part(ctx, circle(0.05, 0.27, 0.14), EYE, EYE_SHADE, 0.03, OW * 0.8)
        flat(ctx, circle(-0.01, 0.26, 0.07), OUTLINE)
        # Angry brows, lower when it squints before a shot.
        line(ctx, [(-0.62, 0.5 - 0.06 * squint), (-0.2, 0.42 - 0.1 * squint)], OUTLINE, 0.06)
        line(ctx, [(-0.08, 0.46 - 0.08 * squint), (0.2, 0.5)], OUTLINE, 0.05)
    # The nose: two holes.
    flat(ctx, ellipse(-0.62, -0.05, 0.03, 0.05), SKIN_DARK)
    flat(ctx, ellipse(-0.55, -0.07, 0.03, 0.05), SKIN_DARK)
    return pic


def mouth_frame(open_):
    """0 closed (a stitched grin), 1 wide open with the green glow of the spit inside."""
    pic = Pic(320, 320, PPU, 160, 160)
    ctx = pic.ctx
    h = 0.02 + 0.22 * open_
    shape = ellipse(0, -0.02 * open_, 0.3, h)
    if open_ < 0.05:
        line(ctx, [(-0.3, 0.02), (-0.1, -0.03), (0.12, -0.02), (0.3, 0.04)], OUTLINE, 0.045)
        stitches(ctx, (-0.24, 0.0), (0.24, 0.0), 4, 0.05, OUTLINE, 0.02)
        return pic
    part(ctx, shape, MOUTH, MOUTH_DARK, 0.03, OW)
    flat(ctx, ellipse(0.05, -0.02 * open_ - h * 0.45, 0.16, h * 0.4), TONGUE)
    # Teeth, crooked.
    for k, x in enumerate((-0.2, -0.06, 0.1)):
        top = -0.02 * open_ + h
        flat(ctx, poly([(x, top - 0.005), (x + 0.08, top - 0.005), (x + 0.04 + 0.01 * k, top - 0.08)]), EYE)
    if open_ > 0.6:
        flat(ctx, circle(-0.02, -0.02 * open_, 0.1 * open_), GLOW, 0.8)
        flat(ctx, circle(-0.02, -0.02 * open_, 0.05 * open_), GLOW_LIGHT)
    return pic


def spit():
    """The shot: a round glowing glob of green goo with a darker rim, bright so it reads at speed."""
    out = []
    for i in range(2):
        pic = Pic(200, 200, PPU, 100, 100)
        ctx = pic.ctx
        r = 0.2 + 0.015 * i
        flat(ctx, circle(0, 0, r + 0.07), GLOW, 0.35)
        part(ctx, circle(0, 0, r), GLOW, "#6cc23a", 0.05, OW * 0.8)
        flat(ctx, circle(-0.06, 0.06, 0.06), GLOW_LIGHT)
        for a in (30, 150, 260):
            x, y = r * 0.8 * math.cos(math.radians(a + 40 * i)), r * 0.8 * math.sin(math.radians(a + 40 * i))
            flat(ctx, circle(x, y, 0.025), "#4f9a2a")
        out.append(("Bosses/Spit%d" % i, pic, opts()))
    # Where a glob bursts.
    for i, t in enumerate((0.4, 0.75, 1.0)):
        pic = Pic(260, 260, PPU, 130, 130)
        ctx = pic.ctx
        for k in range(7):
            a = math.radians(360 * k / 7 + 20)
            d = 0.1 + 0.35 * t
            flat(ctx, circle(d * math.cos(a), d * math.sin(a), 0.07 * (1.2 - t)), GLOW, 1.0 - 0.6 * t)
        flat(ctx, circle(0, 0, 0.12 * (1 - t) + 0.02), GLOW_LIGHT, 1.0 - 0.7 * t)
        out.append(("Bosses/SpitSplat%d" % i, pic, opts()))
    return out


def howl_rings():
    out = []
    for i in range(4):
        t = (i + 1) / 4
        pic = Pic(900, 900, PPU, 450, 450)
        ctx = pic.ctx
        for k in range(3):
            r = 0.5 + 1.4 * t + 0.35 * k
            ctx.new_path()
            ctx.arc(0, 0, r, math.radians(145), math.radians(215))
            ctx.set_source_rgba(0.9, 0.95, 0.75, max(0.0, 0.8 - 0.55 * t - 0.15 * k))
            ctx.set_line_width(0.09 - 0.02 * k)
            ctx.stroke()
        out.append(("Bosses/Howl%d" % i, pic, opts()))
    return out


def red_eye():
    pic = Pic(240, 240, PPU, 120, 120)
    ctx = pic.ctx
    flat(ctx, circle(0, 0, 0.3), DANGER, 0.35)
    flat(ctx, circle(0, 0, 0.18), "#ff3b2a", 0.8)
    flat(ctx, circle(0, 0, 0.08), "#ffd2a0")
    return [("Bosses/RedEye", pic, opts())]


def charge_streaks():
    out = []
    for i in range(2):
        pic = Pic(700, 400, PPU, 100, 200)
        ctx = pic.ctx
        for k, (y, l) in enumerate(((0.6, 2.2), (0.2, 2.8), (-0.25, 2.4), (-0.65, 1.8))):
            x0 = 0.2 + 0.25 * ((k + i) % 2)
            line(ctx, [(x0, y), (x0 + l, y)], "#ffe0c0", 0.06 - 0.01 * k, 0.55)
        flat(ctx, ellipse(0.4, 0, 0.5, 0.9), DANGER, 0.18)
        out.append(("Bosses/Charge%d" % i, pic, opts()))
    return out


def zombie_kun():
    out = []
    for i in range(4):
        flap = 0.5 + 0.5 * math.sin(2 * math.pi * i / 4)
        out.append(("Bosses/ZombieKunFly%d" % i, head_frame(flap=flap, bob=0.03 * math.cos(2 * math.pi * i / 4)),
                    opts(pivot=None)))
    for i, o in enumerate((0.0, 0.5, 1.0)):
        out.append(("Bosses/ZombieKunMouth%d" % i, mouth_frame(o), opts()))
    return out


# --- GhostHead: a pale floating head with a wisp of ghost fire for hair, sitting in a clay pot -----------

GHOST, GHOST_SHADE, GHOST_DARK = "#d8e4f0", "#aebfd6", "#7d8fb0"
FIRE, FIRE_SHADE, FIRE_LIGHT = "#6fd6ff", "#3a9ad8", "#e6fbff"
POT, POT_SHADE, POT_DARK = "#b8653a", "#8f4a28", "#5e2f1a"


def ghost_frame(t):
    """One frame of the float; t 0..1 waves the hair and the trailing wisps."""
    pic = Pic(640, 720, PPU, 320, 380)
    ctx = pic.ctx
    w = math.sin(2 * math.pi * t)
    # Ghost fire for hair, licking up and back.
    for k, (x, h) in enumerate(((-0.35, 0.55), (-0.05, 0.75), (0.3, 0.6))):
        sway = 0.08 * math.sin(2 * math.pi * t + k)
        flame = blob([(x - 0.18, 0.45), (x + 0.05 + sway, 0.45 + h), (x + 0.2, 0.45)], 0.9)
        part(ctx, flame, FIRE, FIRE_SHADE, 0.04, OW * 0.8)
        flat(ctx, blob([(x - 0.07, 0.5), (x + 0.03 + sway, 0.45 + h * 0.6), (x + 0.1, 0.5)], 0.9), FIRE_LIGHT, 0.8)
    # The head, round and pale, trailing wisps under it.
    for k in range(3):
        x = -0.35 + 0.35 * k
        tail = blob([(x - 0.16, -0.4), (x + 0.08 * w, -0.75), (x - 0.06 * w, -1.0), (x + 0.16, -0.4)], 0.9)
        part(ctx, tail, GHOST_SHADE, GHOST_DARK, 0.04, OW * 0.7, alpha=0.85)
    part(ctx, ellipse(0, 0.02, 0.72, 0.64), GHOST, GHOST_SHADE, 0.08, OW)
    # Hollow eyes with a blue light in them, looking left.
    for (x, y, r) in ((-0.35, 0.12, 0.16), (0.08, 0.14, 0.13)):
        part(ctx, ellipse(x, y, r, r * 1.2), GHOST_DARK, OUTLINE, 0.02, OW * 0.7)
        flat(ctx, circle(x - r * 0.3, y, r * 0.45), FIRE)
        flat(ctx, circle(x - r * 0.4, y + r * 0.1, r * 0.18), FIRE_LIGHT)
    line(ctx, [(-0.55, 0.36), (-0.2, 0.3)], GHOST_DARK, 0.05)
    # Cheek cracks.
    line(ctx, [(0.35, -0.1), (0.45, -0.2), (0.4, -0.3)], GHOST_DARK, 0.025)
    return pic


def ghost_mouth(open_):
    pic = Pic(320, 320, PPU, 160, 160)
    ctx = pic.ctx
    if open_ < 0.05:
        curve(ctx, (-0.22, 0.02), (-0.1, -0.05), (0.1, -0.05), (0.22, 0.02), OUTLINE, 0.04)
        return pic
    h = 0.04 + 0.22 * open_
    part(ctx, ellipse(0, -0.02 * open_, 0.24, h), "#1e2a44", None, 0, OW)
    if open_ > 0.4:
        flat(ctx, ellipse(0, -0.02 * open_, 0.16, h * 0.6), FIRE, 0.55 * open_)
        flat(ctx, ellipse(0, -0.02 * open_, 0.07, h * 0.3), FIRE_LIGHT, 0.8)
    return pic


def pot():
    pic = Pic(520, 420, PPU, 260, 120)
    ctx = pic.ctx
    part(ctx, blob([(-0.75, 0.35), (-0.7, -0.2), (-0.45, -0.75), (0.45, -0.75), (0.7, -0.2), (0.75, 0.35)], 0.7),
         POT, POT_SHADE, 0.07, OW)
    part(ctx, rbox(-0.85, 0.28, 0.85, 0.5, 0.1), POT, POT_SHADE, 0.04, OW)
    for y in (-0.15, -0.45):
        line(ctx, [(-0.62, y), (0.62, y)], POT_DARK, 0.03)
    # A chip off the rim.
    flat(ctx, poly([(0.35, 0.5), (0.5, 0.5), (0.42, 0.38)]), POT_DARK)
    return [("Bosses/GhostHeadPot", pic, opts())]


def aura(i):
    pic = Pic(720, 720, PPU, 360, 360)
    ctx = pic.ctx
    for k in range(3):
        flat(ctx, circle(0, 0, 0.9 + 0.18 * k + 0.08 * i), FIRE, 0.22 - 0.06 * k)
    for k in range(8):
        a = math.radians(45 * k + 20 * i)
        line(ctx, [(0.85 * math.cos(a), 0.85 * math.sin(a)), (1.25 * math.cos(a), 1.25 * math.sin(a))], FIRE_LIGHT,
             0.05, 0.6)
    return pic


def ghost_fire():
    out = []
    for i in range(2):
        pic = Pic(240, 200, PPU, 110, 100)
        ctx = pic.ctx
        tail = 0.05 * i
        flat(ctx, blob([(-0.18, 0.0), (0.0, 0.18), (0.35 + tail, 0.08), (0.45 + tail, 0.0), (0.35 + tail, -0.08),
                        (0.0, -0.18)], 0.9), FIRE, 0.4)
        part(ctx, circle(0, 0, 0.17), FIRE, FIRE_SHADE, 0.04, OW * 0.8)
        flat(ctx, circle(-0.04, 0.04, 0.07), FIRE_LIGHT)
        out.append(("Bosses/GhostFire%d" % i, pic, opts()))
    return out


def ghost_pillar():
    """The charged attack: a mark on the ground, then a column of ghost fire out of it."""
    out = []
    pic = Pic(360, 120, PPU, 180, 60)
    ctx = pic.ctx
    part(ctx, ellipse(0, 0, 0.7, 0.12), FIRE_SHADE, None, 0, OW * 0.6, alpha=0.8)
    flat(ctx, ellipse(0, 0, 0.45, 0.07), FIRE_LIGHT, 0.8)
    out.append(("Bosses/GhostMark", pic, opts()))
    for i, h in enumerate((0.6, 1.7, 1.9)):
        pic = Pic(320, 520, PPU, 160, 480)
        ctx = pic.ctx
        sway = 0.06 * (i - 1)
        part(ctx, blob([(-0.3, 0.0), (-0.22, h * 0.6), (sway, h + 0.1), (0.22, h * 0.6), (0.3, 0.0)], 0.8), FIRE,
             FIRE_SHADE, 0.05, OW)
        flat(ctx, blob([(-0.14, 0.02), (sway, h * 0.75), (0.14, 0.02)], 0.8), FIRE_LIGHT, 0.85)
        out.append(("Bosses/GhostPillar%d" % i, pic, opts()))
    return out


def ghost_head():
    out = [("Bosses/GhostHeadFloat%d" % i, ghost_frame(i / 4), opts()) for i in range(4)]
    out += [("Bosses/GhostHeadMouth%d" % i, ghost_mouth(o), opts()) for i, o in enumerate((0.0, 0.5, 1.0))]
    out += [("Bosses/GhostHeadAura%d" % i, aura(i), opts()) for i in range(2)]
    return out + pot() + ghost_fire() + ghost_pillar()


def everything():
    return zombie_kun() + spit() + howl_rings() + red_eye() + charge_streaks() + ghost_head()
