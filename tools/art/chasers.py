"""Plants that move about the hero and the dressing around them, first theme: the thorn-berry charger,
the root runners (beet, turnip, onion), the flying maple seed, the alarm sign, a swaying grass tuft, a
foliage leaf, the big foreground cross that fades near the hero and the fence strip of the backdrop.

Each function returns a list of (sprite name, Pic, save options). Plants face left, pivot at the root.
"""
import math

from artlib import OUTLINE, Pic, blob, capsule, circle, ellipse, flat, line, part, poly, rbox, curve
from stage import (DANGER, DANGER_SHADE, EARTH, EARTH_SHADE, GRASS, GRASS_DARK, GRASS_SHADE, PLANT, PLANT_DARK,
                   PLANT_SHADE, PPU, STONE, STONE_SHADE, WOOD, WOOD_DARK, WOOD_SHADE, opts)

OW = 0.03
EYE, EYE_SHADE = "#f4f1e6", "#d9d4c3"


def eye(ctx, x, y, r, look=-1.0, mood="normal"):
    part(ctx, circle(x, y, r), EYE, EYE_SHADE, 0.012, OW * 0.7)
    if mood == "scared":
        flat(ctx, circle(x + look * r * 0.15, y + r * 0.1, r * 0.35), OUTLINE)
    else:
        flat(ctx, circle(x + look * r * 0.35, y - r * 0.05, r * 0.5), OUTLINE)
        flat(ctx, circle(x + look * r * 0.45, y + r * 0.15, r * 0.16), EYE)


def legs(ctx, stride, colour, shade, spread=0.12, length=0.22):
    """Two root legs from the body's bottom; stride -1..1 swings them."""
    for side, phase in ((-1, 1.0), (1, -1.0)):
        s = stride * phase
        hip = (side * spread * 0.5, length)
        foot = (side * spread * 0.5 + 0.12 * s, 0.02 + max(0.0, -s) * 0.06)
        part(ctx, capsule(hip, foot, 0.045, 0.03), colour, shade, 0.01, OW * 0.8)
        line(ctx, [foot, (foot[0] - 0.07, foot[1] - 0.01)], shade, 0.03)


# --- The charger: a thorn berry on root legs ------------------------------------------------------------

BERRY, BERRY_SHADE, BERRY_DARK = "#c2435a", "#93304a", "#6d2136"


def charger_frame(stride=0.0, crouch=0.0, lean=0.0, glow=0.0, mouth=0.2):
    pic = Pic(420, 420, PPU, 210, 380)
    ctx = pic.ctx
    legs(ctx, stride, PLANT_DARK, "#2e5e22", 0.16, 0.26 - 0.08 * crouch)
    cy = 0.5 - 0.1 * crouch
    ctx.save()
    ctx.translate(0, cy)
    ctx.rotate(math.radians(18 * lean))
    ctx.scale(1 + 0.08 * crouch, 1 - 0.08 * crouch)
    # Thorns round the back, red-orange: it hurts.
    for k in range(7):
        a = math.radians(40 + 25 * k)
        p = (0.27 * math.cos(a), 0.27 * math.sin(a))
        tip = (0.42 * math.cos(a), 0.42 * math.sin(a))
        side = (0.06 * -math.sin(a), 0.06 * math.cos(a))
        part(ctx, poly([(p[0] + side[0], p[1] + side[1]), tip, (p[0] - side[0], p[1] - side[1])]), DANGER,
             DANGER_SHADE, 0.01, 0.02)
    part(ctx, circle(0, 0, 0.3), BERRY, BERRY_SHADE, 0.06, OW)
    if glow > 0:
        flat(ctx, circle(0, 0, 0.3), "#ff8a3c", 0.35 * glow)
    # Seeds on the skin.
    for (x, y) in ((0.1, 0.14), (0.16, -0.05), (0.02, -0.16), (0.2, 0.05)):
        flat(ctx, ellipse(x, y, 0.018, 0.028, 20), "#f3c64a")
    # Leaf cap.
    part(ctx, blob([(0.0, 0.28), (0.12, 0.4), (0.2, 0.3), (0.08, 0.25)]), PLANT, PLANT_SHADE, 0.02, OW)
    eye(ctx, -0.12, 0.06, 0.07)
    line(ctx, [(-0.22, 0.16), (-0.05, 0.11 - 0.03 * glow)], OUTLINE, 0.035)
    # The mouth: open wider as it winds up.
    part(ctx, ellipse(-0.16, -0.1, 0.07, 0.02 + 0.07 * mouth), BERRY_DARK, None, 0, OW * 0.7)
    for k in range(3):
        x = -0.21 + 0.045 * k
        flat(ctx, poly([(x, -0.1 + 0.02 + 0.06 * mouth), (x + 0.03, -0.1 + 0.02 + 0.06 * mouth),
                        (x + 0.015, -0.1 + 0.06 * mouth - 0.02)]), EYE)
    ctx.restore()
    return pic


def charger():
    out = []
    for i in range(4):
        s = math.sin(2 * math.pi * i / 4)
        out.append(("Chasers/ChargerIdle%d" % i, charger_frame(crouch=0.1 + 0.1 * s, mouth=0.15), opts()))
    for i, (c, g, m) in enumerate(((0.6, 0.4, 0.4), (0.9, 1.0, 0.7))):
        out.append(("Chasers/ChargerChargeUp%d" % i, charger_frame(crouch=c, glow=g, mouth=m), opts()))
    for i in range(4):
        s = math.sin(2 * math.pi * i / 4)
        out.append(("Chasers/ChargerCharge%d" % i, charger_frame(stride=s, lean=1.0, glow=0.6, mouth=1.0), opts()))
    return out


# --- Root runners: a bulb with a leaf crest on root legs ------------------------------------------------

ROOTS = {
    # name: (skin, shade, crest, mood)
    "Beet": ("#8e3a7a", "#6a2a5c", PLANT, "normal"),
    "Turnip": ("#efe6da", "#cdbfae", PLANT, "scared"),
    "Onion": ("#d9a55a", "#b07f3e", GRASS, "normal"),
}


def root_frame(kind, stride=0.0, bob=0.0, lean=0.0):
    skin, shade, crest, mood = ROOTS[kind]
    pic = Pic(360, 440, PPU, 180, 400)
    ctx = pic.ctx
    legs(ctx, stride, shade, OUTLINE, 0.12, 0.22)
    ctx.save()
    ctx.translate(0, 0.46 + bob)
    ctx.rotate(math.radians(12 * lean))
    for k, a in enumerate((-25, 0, 25)):
        ctx.save()
        ctx.translate(0, 0.22)
        ctx.rotate(math.radians(a + 6 * math.sin(bob * 40 + k)))
        part(ctx, blob([(0.0, 0.0), (-0.07, 0.16), (0.0, 0.32), (0.07, 0.16)]), crest, PLANT_SHADE, 0.02, OW)
        ctx.restore()
    part(ctx, blob([(0.0, 0.26), (-0.22, 0.08), (-0.18, -0.14), (0.0, -0.24), (0.18, -0.14), (0.22, 0.08)]), skin,
         shade, 0.05, OW)
    for x in (-0.08, 0.05):
        curve(ctx, (x, 0.2), (x - 0.04, 0.05), (x - 0.02, -0.1), (x + 0.01, -0.2), shade, 0.018)
    eye(ctx, -0.1, 0.04, 0.06, mood=mood)
    if mood == "scared":
        part(ctx, ellipse(-0.12, -0.1, 0.035, 0.045), OUTLINE, None, 0, 0)
        flat(ctx, ellipse(0.16, 0.12, 0.025, 0.04), "#9fd6ff")  # a drop of sweat
    else:
        line(ctx, [(-0.2, 0.14), (-0.04, 0.1)], DANGER if kind == "Beet" else OUTLINE, 0.03)
        curve(ctx, (-0.2, -0.08), (-0.16, -0.12), (-0.1, -0.12), (-0.06, -0.09), OUTLINE, 0.022)
    ctx.restore()
    return pic


def roots():
    out = []
    for kind in ROOTS:
        for i in range(4):
            s = math.sin(2 * math.pi * i / 4)
            out.append(("Chasers/%sIdle%d" % (kind, i), root_frame(kind, bob=0.015 * s), opts()))
        for i in range(4):
            s = math.sin(2 * math.pi * i / 4)
            out.append(("Chasers/%sRun%d" % (kind, i),
                        root_frame(kind, stride=s, bob=0.03 * abs(s), lean=0.6), opts()))
    return out


# --- The follower: a flying maple seed ------------------------------------------------------------------

def seed_frame(flap=0.0, tilt=0.0):
    pic = Pic(460, 300, PPU, 230, 150)
    ctx = pic.ctx
    ctx.rotate(math.radians(tilt))
    for side in (-1, 1):
        ctx.save()
        ctx.rotate(math.radians(side * (12 + 25 * flap)))
        wing = [(0.0, 0.05), (side * 0.3, 0.22), (side * 0.55, 0.2), (side * 0.62, 0.1), (side * 0.3, 0.0)]
        part(ctx, blob(wing, 0.8), "#e0b46a", "#b98a45", 0.03, OW)
        for k in range(3):
            line(ctx, [(side * 0.05, 0.04), (side * (0.35 + 0.08 * k), 0.18 - 0.04 * k)], "#9c733a", 0.012)
        ctx.restore()
    part(ctx, ellipse(0, 0, 0.14, 0.11), "#a06a3a", "#7a4d28", 0.03, OW)
    eye(ctx, -0.05, 0.02, 0.045)
    eye(ctx, 0.05, 0.02, 0.04)
    line(ctx, [(-0.1, 0.08), (-0.01, 0.06)], DANGER, 0.025)
    return pic


def seed():
    out = []
    for i in range(4):
        out.append(("Chasers/SeedIdle%d" % i, seed_frame(flap=math.sin(2 * math.pi * i / 4)), opts()))
    for i in range(4):
        out.append(("Chasers/SeedMove%d" % i, seed_frame(flap=math.sin(2 * math.pi * i / 4) * 1.3, tilt=-12),
                    opts()))
    return out


def alarm():
    """The fleer's escape sign: a bubble with an exclamation mark; pivot at its bottom."""
    pic = Pic(160, 200, PPU, 80, 180)
    ctx = pic.ctx
    part(ctx, union_bubble(), EYE, EYE_SHADE, 0.02, OW)
    part(ctx, rbox(-0.03, 0.28, 0.03, 0.56, 0.03), DANGER, DANGER_SHADE, 0.01, 0.0)
    flat(ctx, circle(0, 0.2, 0.035), DANGER)
    return [("Chasers/Alarm", pic, opts())]


def union_bubble():
    def f(ctx):
        circle(0, 0.38, 0.22)(ctx)
        poly([(-0.06, 0.2), (0.0, 0.02), (0.08, 0.2)])(ctx)
    return f


# --- Dressing -------------------------------------------------------------------------------------------

def grass_frame(bend):
    """A tuft of tall grass with a flower, swaying by `bend` (-1..1); pivot at its root."""
    pic = Pic(260, 300, PPU, 130, 280)
    ctx = pic.ctx
    for k, (x, h, c) in enumerate(((-0.12, 0.5, GRASS_SHADE), (0.1, 0.55, GRASS_SHADE), (-0.04, 0.75, GRASS),
                                   (0.05, 0.65, GRASS), (-0.16, 0.4, GRASS))):
        tip = (x + 0.12 * bend * h + 0.03 * (k - 2), h)
        part(ctx, blob([(x - 0.035, 0.0), (x + 0.035, 0.0), (tip[0] + 0.01, tip[1]), (tip[0] - 0.01, tip[1])], 0.5),
             c, GRASS_DARK, 0.01, OW * 0.7)
    top = (0.02 + 0.1 * bend * 0.8, 0.82)
    curve(ctx, (0.0, 0.0), (0.0, 0.4), (top[0], top[1] - 0.2), top, GRASS_DARK, 0.03)
    for k in range(5):
        a = 2 * math.pi * k / 5
        part(ctx, circle(top[0] + 0.06 * math.cos(a), top[1] + 0.06 * math.sin(a), 0.045), "#f0d7e8", "#c9a6c0",
             0.01, 0.015)
    part(ctx, circle(top[0], top[1], 0.035), "#f3c64a", "#c99a2e", 0.01, 0.015)
    return pic


def grass():
    return [("Decor/Grass%d" % i, grass_frame(math.sin(2 * math.pi * i / 6)), opts()) for i in range(6)]


def leaf():
    """One leaf of a foliage bush; pivot at its stem."""
    pic = Pic(140, 220, PPU, 70, 200)
    ctx = pic.ctx
    part(ctx, blob([(0.0, 0.0), (-0.12, 0.3), (0.0, 0.55), (0.12, 0.3)], 0.9), "#9ad46e", "#74b04e", 0.03, OW)
    line(ctx, [(0.0, 0.02), (0.0, 0.5)], "#4e8a34", 0.02)
    for k in range(3):
        y = 0.15 + 0.12 * k
        line(ctx, [(0.0, y), (-0.07, y + 0.07)], "#4e8a34", 0.012)
        line(ctx, [(0.0, y), (0.07, y + 0.07)], "#4e8a34", 0.012)
    return [("Decor/Leaf", pic, opts())]


def fluff():
    """Bits that fly off a brushed leaf, three frames."""
    out = []
    for i in range(3):
        pic = Pic(160, 160, PPU, 80, 80)
        ctx = pic.ctx
        a = 1.0 - 0.3 * i
        for k in range(5):
            ang = 2 * math.pi * k / 5 + 0.5
            r = 0.06 + 0.08 * i
            part(ctx, ellipse(r * math.cos(ang), r * math.sin(ang), 0.04, 0.02, math.degrees(ang)), PLANT,
                 PLANT_SHADE, 0.005, 0.012, alpha=a)
        out.append(("Effects/Fluff%d" % i, pic, opts()))
    return out


def cross():
    """A tall wooden grave cross in the foreground; pivot at its foot."""
    pic = Pic(520, 760, PPU, 260, 740)
    ctx = pic.ctx
    part(ctx, ellipse(0, 0.03, 0.55, 0.1), EARTH, EARTH_SHADE, 0.03, OW)
    part(ctx, rbox(-0.11, 0.0, 0.11, 3.3, 0.04), WOOD, WOOD_SHADE, 0.05, OW)
    part(ctx, rbox(-0.75, 2.35, 0.75, 2.6, 0.04), WOOD, WOOD_SHADE, 0.05, OW)
    for y in (0.6, 1.5, 2.9):
        line(ctx, [(-0.08, y), (0.06, y + 0.05)], WOOD_DARK, 0.02)
    line(ctx, [(-0.6, 2.47), (0.55, 2.5)], WOOD_DARK, 0.015)
    for x in (-0.4, 0.35):
        part(ctx, blob([(x, 2.6), (x - 0.1, 2.8), (x + 0.05, 2.9), (x + 0.12, 2.7)]), PLANT, PLANT_SHADE, 0.02, OW)
    return [("Props/Cross", pic, opts())]


def fence():
    """One piece of the backdrop's fence strip, 8 units long: iron railings between stone posts, with a
    bare tree; pivot at its bottom-left."""
    ppu = 64
    pic = Pic(8 * ppu + 8, 4 * ppu, ppu, 4, 4 * ppu - 4)
    ctx = pic.ctx
    iron, iron_shade = "#3a3048", "#2a2236"
    line(ctx, [(0.0, 0.9), (8.0, 0.9)], iron, 0.06)
    line(ctx, [(0.0, 0.3), (8.0, 0.3)], iron, 0.06)
    for k in range(31):
        x = 0.13 + k * 0.25
        line(ctx, [(x, 0.0), (x, 1.1)], iron, 0.04)
        flat(ctx, poly([(x - 0.05, 1.08), (x, 1.22), (x + 0.05, 1.08)]), iron)
    for x in (0.0, 4.0):
        part(ctx, rbox(x - 0.0, 0.0, x + 0.32, 1.4, 0.04), STONE, STONE_SHADE, 0.04, OW * 1.5, "#2b2233")
        part(ctx, circle(x + 0.16, 1.5, 0.12), STONE, STONE_SHADE, 0.03, OW * 1.5, "#2b2233")
    # A bare tree behind the fence.
    trunk = "#4b3c5a"
    part(ctx, capsule((6.0, 0.0), (6.1, 2.4), 0.16, 0.08), trunk, iron_shade, 0.03, 0.03, "#2b2233")
    for (a, b) in (((6.08, 1.6), (5.4, 2.6)), ((6.1, 2.0), (6.8, 3.0)), ((6.1, 2.3), (6.0, 3.4)),
                   ((5.6, 2.2), (5.2, 2.5))):
        part(ctx, capsule(a, b, 0.06, 0.02), trunk, iron_shade, 0.02, 0.03, "#2b2233")
    return [("Backdrops/Fence", pic, opts(pivot=(0.0, 0.0), trim=False))]


def everything():
    return charger() + roots() + seed() + alarm() + grass() + leaf() + fluff() + cross() + fence()
