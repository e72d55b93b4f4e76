"""Enemies, projectiles, props and items that move or shoot by their own behaviours: the spreader (a fan
of spores), the lobber (seeds thrown high), the watcher (homing thorns at whatever comes near), the
thorn wheel, the floating skull, the bouncing pumpkin, the crumbling slab, the rolling head, the attack
ball and its shot, and the lamp with its blast.

Each function returns a list of (sprite name, Pic, save options), as tools/art/stage.py does.
"""
import math

from artlib import OUTLINE, Pic, blob, capsule, circle, ellipse, flat, line, mix, part, poly, rbox, curve
from stage import (DANGER, DANGER_SHADE, EARTH, EARTH_SHADE, GOLD, GOLD_LIGHT, GOLD_SHADE, OW, PLANT,
                   PLANT_DARK, PLANT_SHADE, PPU, STONE, STONE_SHADE, leaves, opts)

SPORE, SPORE_SHADE, SPORE_LIGHT = "#ff9a3c", "#d8642a", "#ffe0a0"
PUMPKIN, PUMPKIN_SHADE = "#f08a2c", "#c0601c"
BONE, BONE_SHADE = "#efe6d2", "#c9bda3"
SKIN, SKIN_SHADE = "#9fb48e", "#7b9170"
LAMP, LAMP_SHADE, LAMP_GLOW = "#4a4058", "#342c40", "#ffe27a"


def eye(ctx, x, y, r, look=(-1, 0), dead=False, lid=0.0):
    if dead:
        line(ctx, [(x - r, y + r), (x + r, y - r)], OUTLINE, r * 0.5)
        line(ctx, [(x - r, y - r), (x + r, y + r)], OUTLINE, r * 0.5)
        return
    part(ctx, circle(x, y, r), "#f4f1e6", "#d9d4c3", r * 0.2, OW * 0.8)
    flat(ctx, circle(x + look[0] * r * 0.35, y + look[1] * r * 0.35, r * 0.5), OUTLINE)
    flat(ctx, circle(x + look[0] * r * 0.45 - r * 0.12, y + look[1] * r * 0.35 + r * 0.18, r * 0.15), "#f4f1e6")
    if lid > 0:
        flat(ctx, poly([(x - r * 1.05, y + r * 1.05), (x + r * 1.05, y + r * 1.05),
                        (x + r * 1.05, y + r * (1.05 - 2.1 * lid)), (x - r * 1.05, y + r * (1.05 - 2.1 * lid))]),
             PLANT_SHADE)


# --- The spreader: a bulb with a trumpet mouth that spits a fan of spores -------------------------------

def spreader_frame(bob=0.0, flare=1.0, recoil=0.0, wilt=0.0, dead=False):
    """Faces left; pivot at its root."""
    pic = Pic(420, 440, PPU, 230, 400)
    ctx = pic.ctx
    part(ctx, ellipse(0, 0.02, 0.32, 0.06), EARTH, EARTH_SHADE, 0.02, OW)
    top = (0.06 * wilt + 0.25 * recoil, 0.55 - 0.3 * wilt + bob)
    curve(ctx, (0, 0.04), (0.08, 0.25), (top[0] + 0.06, top[1] - 0.2), top, OUTLINE, 0.12)
    curve(ctx, (0, 0.04), (0.08, 0.25), (top[0] + 0.06, top[1] - 0.2), top, PLANT_DARK, 0.07)
    leaves(ctx, 1.1 - 0.3 * wilt)
    ctx.save()
    ctx.translate(top[0], top[1] + 0.2)
    ctx.rotate(math.radians(-55 * wilt - 10 * recoil))
    # The bulb, spotted orange: it carries the spores.
    part(ctx, ellipse(0.08, 0.0, 0.27, 0.23), PLANT, PLANT_SHADE, 0.05, OW)
    for sx, sy, r in ((0.2, 0.1, 0.04), (0.26, -0.06, 0.03), (0.12, -0.14, 0.035)):
        flat(ctx, circle(sx, sy, r), SPORE)
    # The trumpet mouth: a wide flared cone, wider when it spits.
    w = 0.13 * flare
    part(ctx, poly([(-0.12, 0.07), (-0.42 - 0.06 * flare, w + 0.05), (-0.46 - 0.06 * flare, -w - 0.03),
                    (-0.12, -0.06)]), PLANT, PLANT_SHADE, 0.03, OW)
    part(ctx, ellipse(-0.45 - 0.06 * flare, 0.01, 0.06, w + 0.05), DANGER, DANGER_SHADE, 0.02, OW)
    flat(ctx, ellipse(-0.455 - 0.06 * flare, 0.01, 0.03, w * 0.7), OUTLINE)
    eye(ctx, 0.02, 0.09, 0.07, dead=dead)
    if not dead:
        line(ctx, [(-0.06, 0.19), (0.1, 0.16)], DANGER, 0.03)
    ctx.restore()
    return pic


def spreader():
    out = []
    for i in range(4):
        s = math.sin(2 * math.pi * i / 4)
        out.append(("Plants/SpreaderIdle%d" % i, spreader_frame(bob=0.02 * s, flare=1.0 + 0.05 * s), opts()))
    for i, kw in enumerate((dict(flare=0.7, recoil=-0.2), dict(flare=1.6, recoil=0.1), dict(flare=1.3, recoil=0.6),
                            dict(flare=1.05, recoil=0.2))):
        out.append(("Plants/SpreaderShoot%d" % i, spreader_frame(**kw), opts()))
    for i, w in enumerate((0.35, 0.7, 1.0)):
        out.append(("Plants/SpreaderDeath%d" % i, spreader_frame(wilt=w, dead=True), opts()))
    return out


# --- The lobber: a squat gourd with a catapult leaf that throws seeds high ------------------------------

def lobber_frame(arm=0.0, squash=1.0, wilt=0.0, dead=False):
    """arm 0 is cocked back, 1 thrown forward (to the left); pivot at its root."""
    pic = Pic(460, 460, PPU, 230, 400)
    ctx = pic.ctx
    part(ctx, ellipse(0, 0.02, 0.36, 0.07), EARTH, EARTH_SHADE, 0.02, OW)
    ctx.save()
    ctx.scale(1 / math.sqrt(squash), squash)
    ctx.rotate(math.radians(-20 * wilt))
    part(ctx, ellipse(0, 0.28, 0.34, 0.27), PUMPKIN, PUMPKIN_SHADE, 0.05, OW)
    for x in (-0.15, 0.0, 0.15):
        curve(ctx, (x, 0.04), (x * 1.6, 0.2), (x * 1.6, 0.38), (x, 0.54), PUMPKIN_SHADE, 0.02)
    eye(ctx, -0.14, 0.33, 0.065, dead=dead)
    eye(ctx, 0.05, 0.35, 0.055, dead=dead)
    if not dead:
        line(ctx, [(-0.2, 0.18), (-0.1, 0.15), (0.0, 0.18)], OUTLINE, 0.025)
    # The throwing arm: a stem with a cupped leaf at its end.
    a = math.radians(60 + 100 * arm - 40 * wilt)
    base = (0.1, 0.52)
    tip = (base[0] + 0.42 * math.cos(a), base[1] + 0.42 * math.sin(a))
    line(ctx, [base, tip], OUTLINE, 0.07)
    line(ctx, [base, tip], PLANT_DARK, 0.04)
    part(ctx, ellipse(tip[0], tip[1], 0.12, 0.06, math.degrees(a)), PLANT, PLANT_SHADE, 0.02, OW)
    if arm < 0.5:
        part(ctx, circle(tip[0], tip[1] + 0.05, 0.06), "#8a4a2a", "#6a3520", 0.015, OW * 0.8)
    ctx.restore()
    return pic


def lobber():
    out = []
    for i in range(4):
        s = math.sin(2 * math.pi * i / 4)
        out.append(("Plants/LobberIdle%d" % i, lobber_frame(arm=0.05 + 0.05 * s, squash=1 + 0.03 * s), opts()))
    for i, (a, q) in enumerate(((-0.1, 0.92), (0.6, 1.06), (1.0, 1.0), (0.5, 1.0))):
        out.append(("Plants/LobberShoot%d" % i, lobber_frame(arm=a, squash=q), opts()))
    for i, w in enumerate((0.35, 0.7, 1.0)):
        out.append(("Plants/LobberDeath%d" % i, lobber_frame(arm=0.4, wilt=w, dead=True), opts()))
    return out


# --- The watcher: an eye flower that fires homing thorns at what comes near -----------------------------

def watcher_frame(sway=0.0, glare=0.0, wilt=0.0, dead=False):
    pic = Pic(400, 480, PPU, 200, 440)
    ctx = pic.ctx
    part(ctx, ellipse(0, 0.02, 0.28, 0.06), EARTH, EARTH_SHADE, 0.02, OW)
    top = (0.05 * sway + 0.1 * wilt, 0.8 - 0.35 * wilt)
    curve(ctx, (0, 0.04), (-0.05, 0.3), (top[0], top[1] - 0.3), top, OUTLINE, 0.1)
    curve(ctx, (0, 0.04), (-0.05, 0.3), (top[0], top[1] - 0.3), top, PLANT_DARK, 0.055)
    leaves(ctx, 0.9 - 0.3 * wilt)
    ctx.save()
    ctx.translate(*top)
    ctx.rotate(math.radians(-60 * wilt + 8 * sway))
    for k in range(8):
        ang = 2 * math.pi * k / 8 + 0.2 * sway
        p = (0.2 * math.cos(ang), 0.2 * math.sin(ang))
        colour = mix(DANGER, "#ffd060", 0.5 + 0.5 * glare) if k % 2 else DANGER
        part(ctx, ellipse(p[0], p[1], 0.13, 0.07, math.degrees(ang)), colour, DANGER_SHADE, 0.02, OW)
    part(ctx, circle(0, 0, 0.17), "#f4f1e6", "#d9d4c3", 0.03, OW)
    if dead:
        eye(ctx, 0, 0, 0.1, dead=True)
    else:
        flat(ctx, circle(-0.04, 0, 0.09 - 0.02 * glare), mix("#6a2a8a", DANGER, glare))
        flat(ctx, circle(-0.05, 0, 0.04), OUTLINE)
        flat(ctx, circle(-0.08, 0.04, 0.018), "#ffffff")
    ctx.restore()
    return pic


def watcher():
    out = []
    for i in range(4):
        s = math.sin(2 * math.pi * i / 4)
        out.append(("Plants/WatcherIdle%d" % i, watcher_frame(sway=s), opts()))
    for i, g in enumerate((0.4, 1.0, 0.7, 0.2)):
        out.append(("Plants/WatcherGlare%d" % i, watcher_frame(sway=0.3, glare=g), opts()))
    for i, w in enumerate((0.35, 0.7, 1.0)):
        out.append(("Plants/WatcherDeath%d" % i, watcher_frame(wilt=w, dead=True), opts()))
    return out


# --- Projectiles -----------------------------------------------------------------------------------------

def projectiles():
    out = []
    pic = Pic(90, 90, PPU, 45, 45)
    part(pic.ctx, circle(0, 0, 0.13), SPORE, SPORE_SHADE, 0.03, 0.025)
    flat(pic.ctx, circle(-0.04, 0.05, 0.035), SPORE_LIGHT)
    out.append(("Plants/Spore", pic, opts()))
    pic = Pic(100, 100, PPU, 50, 50)
    part(pic.ctx, ellipse(0, 0, 0.14, 0.11, 20), "#8a4a2a", "#6a3520", 0.03, 0.025)
    line(pic.ctx, [(-0.06, 0.02), (0.06, -0.01)], "#c07a4a", 0.02)
    out.append(("Plants/Seed", pic, opts()))
    # The thorn points right; the mover turns it to its flight.
    pic = Pic(120, 60, PPU, 60, 30)
    part(pic.ctx, poly([(0.25, 0), (-0.2, 0.07), (-0.16, 0), (-0.2, -0.07)]), DANGER, DANGER_SHADE, 0.015, 0.02)
    out.append(("Plants/Thorn", pic, opts()))
    # The hero's homing shot from an attack ball: a bright brain-pink spark with a tail, pointing right.
    pic = Pic(160, 80, PPU, 100, 40)
    flat(pic.ctx, ellipse(-0.12, 0, 0.16, 0.05), "#ffd0e0", 0.5)
    part(pic.ctx, circle(0.05, 0, 0.09), "#ff8fb8", "#d8608e", 0.02, 0.022)
    flat(pic.ctx, circle(0.03, 0.03, 0.03), "#ffffff")
    out.append(("Pickups/BrainShot", pic, opts()))
    return out


# --- Props -----------------------------------------------------------------------------------------------

def thorn_wheel():
    pic = Pic(260, 260, PPU, 130, 130)
    ctx = pic.ctx
    pts = []
    for k in range(20):
        r = 0.58 if k % 2 == 0 else 0.42
        a = 2 * math.pi * k / 20
        pts.append((r * math.cos(a), r * math.sin(a)))
    part(ctx, poly(pts), DANGER, DANGER_SHADE, 0.04, OW)
    part(ctx, circle(0, 0, 0.36), PLANT_DARK, "#2e5e22", 0.04, OW)
    for k in range(3):
        a = 2 * math.pi * k / 3
        line(ctx, [(0, 0), (0.3 * math.cos(a), 0.3 * math.sin(a))], PLANT_SHADE, 0.05)
    part(ctx, circle(0, 0, 0.09), "#3b2a20", None, 0, OW)
    return [("Props/ThornWheel", pic, opts())]


def skull_frame(glow):
    pic = Pic(200, 220, PPU, 100, 110)
    ctx = pic.ctx
    flat(ctx, circle(0, 0, 0.45), "#a8ffd0", 0.12 + 0.12 * glow)
    part(ctx, blob([(-0.3, 0.05), (-0.28, 0.3), (0.0, 0.4), (0.28, 0.3), (0.3, 0.05), (0.18, -0.12),
                    (0.15, -0.28), (-0.15, -0.28), (-0.18, -0.12)]), BONE, BONE_SHADE, 0.04, OW)
    for x in (-0.12, 0.12):
        flat(ctx, ellipse(x, 0.06, 0.08, 0.09), OUTLINE)
        flat(ctx, circle(x, 0.06, 0.03), mix("#60ffa0", "#ffffff", glow))
    flat(ctx, poly([(0, -0.04), (-0.04, -0.12), (0.04, -0.12)]), OUTLINE)
    for x in (-0.08, 0.0, 0.08):
        line(ctx, [(x, -0.18), (x, -0.26)], OUTLINE, 0.02)
    return pic


def floating_skull():
    return [("Props/Skull%d" % i, skull_frame(g), opts()) for i, g in enumerate((0.0, 0.5, 1.0, 0.5))]


def pumpkin_frame(squash):
    pic = Pic(240, 240, PPU, 120, 120)
    ctx = pic.ctx
    ctx.save()
    ctx.scale(1 / math.sqrt(squash), squash)
    part(ctx, ellipse(0, 0, 0.42, 0.36), PUMPKIN, PUMPKIN_SHADE, 0.05, OW)
    for x in (-0.2, 0.0, 0.2):
        curve(ctx, (x, -0.34), (x * 1.7, -0.15), (x * 1.7, 0.15), (x, 0.34), PUMPKIN_SHADE, 0.025)
    part(ctx, rbox(-0.04, 0.3, 0.05, 0.44, 0.02), PLANT_DARK, None, 0, OW * 0.8)
    # A carved grin: it means harm.
    for x in (-0.15, 0.13):
        flat(ctx, poly([(x - 0.06, 0.02), (x + 0.06, 0.02), (x, 0.12)]), "#ffd060")
    flat(ctx, poly([(-0.24, -0.1), (-0.12, -0.16), (0.0, -0.1), (0.12, -0.16), (0.24, -0.1), (0.12, -0.24),
                    (-0.12, -0.24)]), "#ffd060")
    ctx.restore()
    return pic


def pumpkin():
    return [("Props/Pumpkin%d" % i, pumpkin_frame(q), opts()) for i, q in enumerate((1.0, 0.8, 1.12))]


def slab():
    """A stone slab to stand on; pivot at the left end of its top, 1.6 long."""
    pic = Pic(360, 140, PPU, 20, 20)
    ctx = pic.ctx
    ctx.translate(0.8, 0)
    part(ctx, poly([(-0.8, 0.0), (0.8, 0.0), (0.78, -0.18), (0.3, -0.22), (0.2, -0.3), (0.05, -0.2),
                    (-0.5, -0.2), (-0.78, -0.16)]), STONE, STONE_SHADE, 0.04, OW)
    line(ctx, [(-0.2, -0.02), (-0.1, -0.12), (-0.18, -0.2)], OUTLINE, 0.018)
    line(ctx, [(0.45, -0.02), (0.5, -0.1)], OUTLINE, 0.016)
    flat(ctx, rbox(-0.7, -0.05, -0.45, -0.01, 0.01), "#7fa35a")
    return [("Props/Slab", pic, opts())]


# --- The rolling head --------------------------------------------------------------------------------------

def head_frame(eye_open=1.0, spin=0.0):
    """A giant round zombie head; pivot at the bottom of the ball, radius 0.9."""
    pic = Pic(420, 420, PPU, 210, 400)
    ctx = pic.ctx
    ctx.save()
    ctx.translate(0, 0.9)
    ctx.rotate(math.radians(-spin))
    part(ctx, circle(0, 0, 0.9), SKIN, SKIN_SHADE, 0.12, OW * 1.4)
    # Hair tufts, stitches across the scalp, one big eye and one sewn shut, a grin.
    for k in range(5):
        a = math.radians(70 + 10 * k)
        p = (0.88 * math.cos(a), 0.88 * math.sin(a))
        part(ctx, poly([p, (p[0] * 1.18 - 0.05, p[1] * 1.15), (p[0] * 1.05 + 0.08, p[1] * 1.02)]), "#4a4a3a",
             None, 0, OW)
    curve(ctx, (-0.6, 0.45), (-0.2, 0.7), (0.2, 0.7), (0.55, 0.5), OUTLINE, 0.03)
    for k in range(6):
        t = (k + 0.5) / 6
        x = -0.6 + 1.15 * t
        y = 0.45 + 0.3 * math.sin(math.pi * t)
        line(ctx, [(x - 0.03, y - 0.06), (x + 0.03, y + 0.06)], OUTLINE, 0.022)
    if eye_open > 0.1:
        part(ctx, circle(-0.3, 0.12, 0.2), "#f4f1e6", "#d9d4c3", 0.03, OW)
        flat(ctx, circle(-0.36, 0.1, 0.09 * eye_open), DANGER)
        flat(ctx, circle(-0.37, 0.1, 0.045 * eye_open), OUTLINE)
    else:
        line(ctx, [(-0.48, 0.12), (-0.12, 0.12)], OUTLINE, 0.04)
    line(ctx, [(0.15, 0.2), (0.45, 0.04)], OUTLINE, 0.035)
    line(ctx, [(0.17, 0.05), (0.43, 0.2)], OUTLINE, 0.035)
    part(ctx, blob([(-0.45, -0.35), (0.0, -0.5), (0.4, -0.3), (0.05, -0.42)]), "#5a2a2a", None, 0, OW)
    for x in (-0.3, -0.12, 0.06, 0.22):
        flat(ctx, rbox(x, -0.42, x + 0.1, -0.33, 0.02), BONE)
    ctx.restore()
    return pic


def dave_head():
    # Asleep (breathing), waking, and awake: the awake frame is the one that rolls (its object spins it).
    out = [("Props/HeadSleep%d" % i, head_frame(eye_open=0.0, spin=3 * i), opts()) for i in range(2)]
    out += [("Props/HeadWake%d" % i, head_frame(eye_open=e), opts()) for i, e in enumerate((0.3, 0.7, 1.0))]
    return out


# --- Items: the attack ball and the lamp -------------------------------------------------------------------

def attack_ball():
    out = []
    for i in range(4):
        pic = Pic(200, 200, PPU, 100, 100)
        ctx = pic.ctx
        g = 0.5 + 0.5 * math.sin(2 * math.pi * i / 4)
        flat(ctx, circle(0, 0, 0.42), "#ff8fb8", 0.15 + 0.15 * g)
        part(ctx, circle(0, 0, 0.3), "#ff8fb8", "#d8608e", 0.05, OW)
        # A brain's folds.
        curve(ctx, (-0.2, 0.05), (-0.1, 0.2), (0.05, -0.05), (0.2, 0.12), "#b84a78", 0.025)
        curve(ctx, (-0.18, -0.12), (-0.05, 0.0), (0.08, -0.2), (0.2, -0.08), "#b84a78", 0.025)
        line(ctx, [(0, 0.28), (0, -0.28)], "#b84a78", 0.02)
        flat(ctx, circle(-0.12, 0.14, 0.05), "#ffffff", 0.7)
        out.append(("Pickups/AttackBall%d" % i, pic, opts()))
    return out


def lamp_frame(lit):
    pic = Pic(200, 360, PPU, 100, 340)
    ctx = pic.ctx
    if lit:
        flat(ctx, circle(0, 0.95, 0.45), LAMP_GLOW, 0.25 * lit)
    part(ctx, rbox(-0.05, 0.0, 0.05, 0.6, 0.02), LAMP, LAMP_SHADE, 0.02, OW)
    part(ctx, rbox(-0.2, 0.0, 0.2, 0.08, 0.03), LAMP, LAMP_SHADE, 0.02, OW)
    part(ctx, poly([(-0.22, 0.72), (0.22, 0.72), (0.16, 1.18), (-0.16, 1.18)]),
         mix("#5a5470", LAMP_GLOW, lit * 0.8), LAMP_SHADE, 0.02, OW)
    part(ctx, poly([(-0.26, 1.18), (0.26, 1.18), (0.0, 1.36)]), LAMP, LAMP_SHADE, 0.02, OW)
    part(ctx, rbox(-0.24, 0.62, 0.24, 0.72, 0.02), LAMP, LAMP_SHADE, 0.02, OW)
    flat(ctx, circle(0, 0.95, 0.08 + 0.04 * lit), mix("#8a8470", "#ffffff", lit))
    return pic


def lamp():
    return [("Pickups/Lamp%d" % i, lamp_frame(l), opts()) for i, l in enumerate((0.2, 0.5, 0.9, 0.5))]


def blast():
    out = []
    for i in range(5):
        pic = Pic(400, 400, PPU, 200, 200)
        ctx = pic.ctx
        t = i / 5
        r = 0.2 + 0.75 * t
        flat(ctx, circle(0, 0, r), LAMP_GLOW, 0.7 * (1 - t))
        for k in range(10):
            a = 2 * math.pi * k / 10 + t
            p, q = (r * 0.7 * math.cos(a), r * 0.7 * math.sin(a)), (r * 1.05 * math.cos(a), r * 1.05 * math.sin(a))
            line(ctx, [p, q], "#ffffff", 0.04 * (1 - t) + 0.01, alpha=1 - t)
        out.append(("Effects/Blast%d" % i, pic, opts()))
    return out


def everything():
    out = []
    for f in (spreader, lobber, watcher, projectiles, thorn_wheel, floating_skull, pumpkin, slab, dave_head,
              attack_ball, lamp, blast):
        out += f()
    return out
