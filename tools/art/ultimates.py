"""The hero's two ultimate skills and what they leave behind.

The ghost hand: a pale spectral claw inside a turning ring of wisps, joined to the hero by a row of
bloodshot eyes, and the hand bomb it leaves (a grey fist clutching a glowing skull) with its burst.
The fireball volley: a burning skull lantern over the hero's head, its fireballs and their splash, and
the meatball that grows ahead of the hero and rolls on, embers glowing in its cracks.

Pale mint and violet for the ghost, orange and yellow for the fire: both stand out against the dusk's
plum sky and the dark earth. The banner avatars, the rage bar's pictures and the HUD pieces are drawn
here too, at the interface's scale (100 px per unit, twice the canvas size they are shown at).

Each function returns a list of (sprite name, Pic, save options), as tools/art/stage.py does.
"""
import math

import cairo

from artlib import OUTLINE, Pic, blob, capsule, circle, ellipse, flat, line, mix, part, poly, rbox, rgba, source
from stage import OW, PPU, opts

GHOST, GHOST_SHADE, GHOST_GLOW = "#d8fff2", "#8fd9c8", "#b48cff"
VIOLET, VIOLET_SHADE = "#7b56c2", "#533a8c"
EYE_WHITE, EYE_SHADE, EYE_VEIN, IRIS = "#f7f2e4", "#d8cfbb", "#d9473f", "#c22e3a"
FIST, FIST_SHADE = "#8e9e88", "#6b7a66"
SKULL, SKULL_SHADE = "#eee5cf", "#c4b79b"
FIRE, FIRE_SHADE, FIRE_CORE, FIRE_DEEP = "#ffb13b", "#f0722a", "#fff3b0", "#d8432a"
MEAT, MEAT_SHADE, MEAT_DARK = "#9a5634", "#74391f", "#4e2413"
UI_PPU = 100


def glow(ctx, x, y, r, colour, alpha):
    """A soft round glow fading to nothing at r."""
    c = rgba(colour)
    g = cairo.RadialGradient(x, y, 0, x, y, r)
    g.add_color_stop_rgba(0.0, c[0], c[1], c[2], alpha)
    g.add_color_stop_rgba(0.5, c[0], c[1], c[2], alpha * 0.45)
    g.add_color_stop_rgba(1.0, c[0], c[1], c[2], 0.0)
    ctx.save()
    ctx.new_path()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()


def flame(cx, cy, w, h, lean=0.0, wave=0.0):
    """A flame tongue standing on (cx, cy), h tall, leaning sideways by `lean` at its tip."""
    return blob([(cx - w, cy), (cx - w * 0.7 + lean * 0.3, cy + h * 0.45 + wave * 0.05),
                 (cx + lean, cy + h), (cx + w * 0.75 + lean * 0.35, cy + h * 0.4 - wave * 0.05), (cx + w, cy),
                 (cx, cy - w * 0.6)], 0.9)


# --- The ghost hand ----------------------------------------------------------------------------------------

def claw(ctx, scale=1.0, spread=0.0):
    """The spectral hand, palm towards the viewer, claws reaching right (the way it is thrown)."""
    s = scale
    palm = blob([(-0.34 * s, -0.18 * s), (-0.3 * s, 0.16 * s), (0.02 * s, 0.24 * s), (0.22 * s, 0.12 * s),
                 (0.22 * s, -0.14 * s), (-0.02 * s, -0.26 * s)], 0.9)
    fingers = []
    for k, (ang, length) in enumerate(((38, 0.34), (14, 0.4), (-10, 0.38), (-34, 0.3))):
        a = math.radians(ang + spread * (k - 1.5) * 6)
        root = (0.16 * s, (0.13 - 0.09 * k) * s)
        mid = (root[0] + math.cos(a) * length * 0.55 * s, root[1] + math.sin(a) * length * 0.55 * s)
        tip = (mid[0] + math.cos(a - 0.45) * length * 0.5 * s, mid[1] + math.sin(a - 0.45) * length * 0.5 * s)
        fingers.append((root, mid, tip))
    thumb_root, thumb_tip = (-0.12 * s, 0.2 * s), (0.02 * s, 0.46 * s)
    # Outline of the whole hand first, so that the fingers join the palm without seams.
    ctx.new_path()
    for root, mid, tip in fingers:
        capsule(root, mid, 0.075 * s, 0.06 * s)(ctx)
        capsule(mid, tip, 0.06 * s, 0.02 * s)(ctx)
    capsule(thumb_root, thumb_tip, 0.085 * s, 0.03 * s)(ctx)
    palm(ctx)
    source(ctx, OUTLINE)
    ctx.set_line_width(2 * OW)
    ctx.stroke()
    for root, mid, tip in fingers:
        part(ctx, capsule(root, mid, 0.075 * s, 0.06 * s), GHOST, GHOST_SHADE, 0.02, 0)
        part(ctx, capsule(mid, tip, 0.06 * s, 0.02 * s), GHOST, GHOST_SHADE, 0.015, 0)
        flat(ctx, circle(tip[0], tip[1], 0.028 * s), VIOLET)
    part(ctx, capsule(thumb_root, thumb_tip, 0.085 * s, 0.03 * s), GHOST, GHOST_SHADE, 0.02, 0)
    part(ctx, palm, GHOST, GHOST_SHADE, 0.05, 0)
    # An eye in the palm: the hand sees what it grabs.
    part(ctx, ellipse(-0.04 * s, 0.0, 0.12 * s, 0.085 * s), EYE_WHITE, EYE_SHADE, 0.015, OW * 0.7)
    flat(ctx, circle(0.0, 0.0, 0.055 * s), IRIS)
    flat(ctx, circle(0.005 * s, 0.0, 0.027 * s), OUTLINE)
    flat(ctx, circle(-0.02 * s, 0.025 * s, 0.014 * s), "#ffffff")
    # A ragged wrist trailing away like smoke.
    part(ctx, blob([(-0.3 * s, -0.1 * s), (-0.52 * s, -0.04 * s), (-0.74 * s, -0.16 * s), (-0.58 * s, -0.22 * s),
                    (-0.7 * s, -0.34 * s), (-0.4 * s, -0.28 * s)], 0.8), GHOST_SHADE, mix(GHOST_SHADE, VIOLET, 0.4),
         0.03, OW, alpha=0.85)


def ghost_hand():
    """The hand in its turning ring of wisps: four frames of a quarter turn; pivot at its centre."""
    out = []
    for i in range(4):
        pic = Pic(440, 440, PPU, 220, 220)
        ctx = pic.ctx
        glow(ctx, 0, 0, 1.05, GHOST_GLOW, 0.55)
        turn = -math.pi / 2 * i / 4  # clockwise, rolling the way the hand flies
        for k in range(6):
            a = turn + 2 * math.pi * k / 6
            ctx.save()
            ctx.rotate(a)
            part(ctx, blob([(0.66, 0.0), (0.8, 0.12), (0.72, 0.32), (0.6, 0.18), (0.5, 0.24), (0.56, 0.06)], 0.9),
                 GHOST_GLOW, VIOLET, 0.025, OW * 0.8, alpha=0.9)
            ctx.restore()
        ctx.new_path()
        ctx.arc(0, 0, 0.62, 0, 2 * math.pi)
        source(ctx, GHOST_GLOW, 0.8)
        ctx.set_line_width(0.035)
        ctx.stroke()
        claw(ctx, 1.15, spread=math.sin(math.pi * i / 2) * 0.5)
        out.append(("Skills/GhostHand%d" % i, pic, opts()))
    return out


def eye_row():
    """One eye of the row (its pupil is its child, moved towards the hand) and the pupil."""
    pic = Pic(120, 120, PPU, 60, 60)
    ctx = pic.ctx
    glow(ctx, 0, 0, 0.27, GHOST_GLOW, 0.5)
    part(ctx, circle(0, 0, 0.15), EYE_WHITE, EYE_SHADE, 0.03, OW)
    for a, l in ((0.3, 0.07), (2.4, 0.06), (3.7, 0.08), (5.2, 0.06)):
        p = (math.cos(a) * 0.145, math.sin(a) * 0.145)
        q = (math.cos(a + 0.25) * (0.145 - l), math.sin(a + 0.25) * (0.145 - l))
        line(ctx, [p, q], EYE_VEIN, 0.012)
    pupil = Pic(60, 60, PPU, 30, 30)
    c = pupil.ctx
    flat(c, circle(0, 0, 0.075), IRIS)
    flat(c, circle(0, 0, 0.045), OUTLINE)
    flat(c, circle(-0.022, 0.024, 0.016), "#ffffff")
    return [("Skills/Eye", pic, opts()), ("Skills/Pupil", pupil, opts())]


def fist_frame(pulse):
    pic = Pic(300, 300, PPU, 150, 150)
    ctx = pic.ctx
    glow(ctx, 0, 0.05, 0.7, "#ff4d6d", 0.35 + 0.35 * pulse)
    # The skull it holds, glowing from inside.
    part(ctx, blob([(-0.2, 0.05), (-0.16, 0.28), (0.04, 0.36), (0.22, 0.24), (0.24, 0.02), (0.12, -0.12),
                    (-0.1, -0.12)], 0.9), SKULL, SKULL_SHADE, 0.04, OW)
    for x in (-0.06, 0.1):
        flat(ctx, ellipse(x, 0.12, 0.055, 0.065), OUTLINE)
        flat(ctx, circle(x, 0.11, 0.028 + 0.012 * pulse), mix("#ff6b6b", "#fff0a0", pulse))
    # The fist closed round it: four knuckles and a thumb over the front.
    part(ctx, rbox(-0.3, -0.34, 0.28, -0.04, 0.1), FIST, FIST_SHADE, 0.04, OW)
    for k in range(4):
        part(ctx, circle(-0.21 + 0.14 * k, -0.05, 0.075), FIST, FIST_SHADE, 0.02, OW)
    part(ctx, capsule((-0.28, -0.2), (0.06, -0.14), 0.07, 0.06), FIST, FIST_SHADE, 0.02, OW)
    line(ctx, [(-0.12, -0.3), (-0.02, -0.26), (0.1, -0.31)], OUTLINE, 0.014)
    # A fizzing spark on top: this thing is about to go off.
    for k in range(5):
        a = math.pi * (0.15 + 0.7 * k / 4)
        r0, r1 = 0.4, 0.46 + 0.1 * pulse
        line(ctx, [(0.02 + math.cos(a) * r0, 0.12 + math.sin(a) * r0), (0.02 + math.cos(a) * r1, 0.12 + math.sin(a) * r1)],
             "#ffe27a", 0.03)
    return pic


def hand_bomb():
    return [("Skills/HandBomb%d" % i, fist_frame(p), opts()) for i, p in enumerate((0.0, 0.5, 1.0, 0.5))]


def ghost_blast():
    """The hand bomb's burst: a mint-white flash in a violet ring and flying wisps, six frames."""
    out = []
    for i in range(6):
        pic = Pic(1000, 1000, PPU, 500, 500)
        ctx = pic.ctx
        t = i / 6
        r = 0.5 + 2.2 * t
        fade = 1 - t
        glow(ctx, 0, 0, r * 1.25, GHOST_GLOW, 0.8 * fade)
        flat(ctx, circle(0, 0, r * 0.55 * (1 - 0.6 * t)), GHOST, 0.9 * fade)
        ctx.new_path()
        ctx.arc(0, 0, r, 0, 2 * math.pi)
        source(ctx, VIOLET, fade)
        ctx.set_line_width(0.16 * fade + 0.02)
        ctx.stroke()
        for k in range(12):
            a = 2 * math.pi * k / 12 + 0.3 * t
            p = (math.cos(a) * r * 0.75, math.sin(a) * r * 0.75)
            q = (math.cos(a) * r * 1.15, math.sin(a) * r * 1.15)
            line(ctx, [p, q], GHOST, 0.07 * fade + 0.01, alpha=fade)
        for k in range(8):
            a = 2 * math.pi * (k + 0.5) / 8
            d = r * (0.9 + 0.15 * (k % 2))
            part(ctx, circle(math.cos(a) * d, math.sin(a) * d, 0.14 * fade + 0.03), GHOST_GLOW, VIOLET, 0.02,
                 OW * 0.7, alpha=fade)
        out.append(("Skills/GhostBlast%d" % i, pic, opts()))
    return out


# --- The fireball volley -----------------------------------------------------------------------------------

def lantern(ctx, k):
    """A burning skull, centred on the origin of the current space; frame k of 3 of its flicker."""
    wave = math.sin(2 * math.pi * k / 3)
    glow(ctx, 0, 0.15, 0.65, FIRE, 0.5)
    for j, (x, w, h) in enumerate(((-0.14, 0.1, 0.42), (0.0, 0.14, 0.62), (0.15, 0.1, 0.45))):
        lean = 0.06 * math.sin(2 * math.pi * k / 3 + j * 2)
        part(ctx, flame(x, 0.12, w, h + 0.05 * wave * (1 if j % 2 else -1), lean), FIRE, FIRE_SHADE, 0.03, OW)
        flat(ctx, flame(x, 0.14, w * 0.5, h * 0.55, lean * 0.5), FIRE_CORE)
    part(ctx, blob([(-0.22, 0.0), (-0.2, 0.2), (0.0, 0.27), (0.2, 0.2), (0.22, 0.0), (0.13, -0.16), (-0.13, -0.16)],
                   0.9), SKULL, SKULL_SHADE, 0.035, OW)
    part(ctx, rbox(-0.1, -0.26, 0.1, -0.1, 0.04), SKULL, SKULL_SHADE, 0.02, OW)
    for x in (-0.085, 0.085):
        flat(ctx, ellipse(x, 0.03, 0.06, 0.07), OUTLINE)
        flat(ctx, circle(x, 0.02, 0.03), FIRE_CORE)
    for x in (-0.05, 0.0, 0.05):
        line(ctx, [(x, -0.25), (x, -0.17)], OUTLINE, 0.014)


def lantern_frame(k):
    """The skull lantern that floats over the hero's head; pivot at its centre."""
    pic = Pic(260, 320, PPU, 130, 180)
    lantern(pic.ctx, k)
    return pic


def fireball_shooter():
    return [("Skills/Lantern%d" % k, lantern_frame(k), opts()) for k in range(3)]


def fireball():
    """Flies towards +x (the projectile turns it to its heading), its tail behind; two frames."""
    out = []
    for k in range(2):
        pic = Pic(260, 140, PPU, 190, 70)
        ctx = pic.ctx
        glow(ctx, 0, 0, 0.34, FIRE, 0.6)
        wob = 0.03 * (1 if k else -1)
        part(ctx, blob([(0.15, 0.0), (0.08, 0.14), (-0.2, 0.12 + wob), (-0.8, 0.02), (-0.28, -0.06 - wob),
                        (0.06, -0.14)], 0.9), FIRE, FIRE_SHADE, 0.03, OW)
        flat(ctx, blob([(0.1, 0.0), (0.04, 0.08), (-0.2, 0.05), (-0.5, 0.0), (-0.2, -0.04), (0.04, -0.08)], 0.9),
             FIRE_CORE)
        flat(ctx, circle(0.02, 0.0, 0.06), "#ffffff")
        out.append(("Skills/Fireball%d" % k, pic, opts()))
    return out


def fire_splash():
    out = []
    for i in range(4):
        pic = Pic(240, 240, PPU, 120, 120)
        ctx = pic.ctx
        t = i / 4
        fade = 1 - 0.8 * t
        glow(ctx, 0, 0, 0.3 + 0.3 * t, FIRE, 0.7 * fade)
        for k in range(7):
            a = 2 * math.pi * k / 7 + 0.4
            d = 0.1 + 0.35 * t
            part(ctx, circle(math.cos(a) * d, math.sin(a) * d, 0.07 * (1 - 0.6 * t)), FIRE, FIRE_SHADE, 0.015,
                 OW * 0.6, alpha=fade)
        out.append(("Skills/FireSplash%d" % i, pic, opts()))
    return out


def meatball():
    """A round meatball, radius 1 unit (its collider's), with glowing embers in its cracks and flames on
    top; drawn once, the clip turns it as it rolls. Pivot at its centre."""
    pic = Pic(560, 560, PPU, 280, 280)
    ctx = pic.ctx
    glow(ctx, 0, 0, 1.35, FIRE, 0.35)
    part(ctx, blob([(1.0, 0.0), (0.72, 0.7), (0.05, 1.0), (-0.68, 0.74), (-1.0, 0.04), (-0.74, -0.68),
                    (-0.02, -1.0), (0.7, -0.72)], 1.0), MEAT, MEAT_SHADE, 0.12, OW * 2)
    # Lumps of the mince.
    for x, y, r in ((0.35, 0.42, 0.16), (-0.4, 0.3, 0.2), (0.1, -0.45, 0.18), (-0.5, -0.35, 0.14),
                    (0.6, -0.15, 0.13), (-0.05, 0.1, 0.15)):
        part(ctx, circle(x, y, r), mix(MEAT, "#b8714a", 0.35), MEAT_SHADE, 0.03, OW * 0.8)
    # Cracks glowing with the fire inside: they turn with it, so the roll shows.
    for pts in (((-0.2, 0.65), (0.0, 0.4), (-0.1, 0.2)), ((0.55, 0.2), (0.35, 0.0), (0.45, -0.3)),
                ((-0.7, -0.05), (-0.45, -0.05), (-0.3, -0.2)), ((0.05, -0.8), (0.1, -0.6), (-0.1, -0.55))):
        line(ctx, list(pts), MEAT_DARK, 0.07)
        line(ctx, list(pts), FIRE, 0.03)
    for x, y in ((-0.75, 0.5), (0.3, 0.75), (0.75, -0.45), (-0.3, -0.8)):
        flat(ctx, circle(x, y, 0.035), "#6a8d3a")
    out = [("Skills/Meatball", pic, opts())]
    # Flames on its top, drawn apart so they stay upright while the ball turns.
    for k in range(3):
        pic = Pic(520, 300, PPU, 260, 280)
        ctx = pic.ctx
        for j, (x, w, h) in enumerate(((-0.55, 0.16, 0.5), (-0.2, 0.22, 0.85), (0.2, 0.2, 0.75), (0.55, 0.15, 0.45))):
            lean = -0.12 + 0.08 * math.sin(2 * math.pi * k / 3 + j * 1.7)
            part(ctx, flame(x, 0.0, w, h, lean), FIRE, FIRE_SHADE, 0.04, OW)
            flat(ctx, flame(x, 0.02, w * 0.5, h * 0.5, lean * 0.5), FIRE_CORE)
        out.append(("Skills/MeatballFlame%d" % k, pic, opts()))
    return out


# --- Interface: banner avatars and the rage bar's pictures ---------------------------------------------------

def avatar(kind):
    """The banner's picture: the skill on a round badge, 360 px (shown 180 canvas units)."""
    pic = Pic(360, 360, UI_PPU * 2)
    ctx = pic.ctx
    back, back_shade, rim = ((VIOLET_SHADE, "#2f2050", GHOST_GLOW) if kind == "ghost"
                             else ("#8a2f1c", "#5a1d12", FIRE))
    part(ctx, circle(0, 0, 0.84), back, back_shade, 0.08, 0.04)
    ctx.new_path()
    ctx.arc(0, 0, 0.76, 0, 2 * math.pi)
    source(ctx, rim, 0.9)
    ctx.set_line_width(0.04)
    ctx.stroke()
    if kind == "ghost":
        glow(ctx, 0, 0, 0.8, GHOST_GLOW, 0.6)
        ctx.save()
        ctx.translate(0.05, 0.0)
        claw(ctx, 1.05)
        ctx.restore()
    else:
        glow(ctx, 0, 0, 0.8, FIRE, 0.6)
        ctx.save()
        ctx.translate(0.0, -0.12)
        ctx.scale(1.6, 1.6)
        lantern(ctx, 0)
        ctx.restore()
    return pic


def rage_bar(kind, fury):
    """The rage bar's fill, 564 x 52 px, round-ended; its back shows the same picture darkened."""
    w, h = 564, 52
    pic = Pic(w, h, UI_PPU, 0, h)
    ctx = pic.ctx
    ctx.identity_matrix()
    r = h / 2 - 2
    shape = rbox(2, 2, w - 2, h - 2, r)
    if kind == "ghost":
        top, bottom, mark = (("#c9b4ff", "#6f4cc0", GHOST) if fury else ("#9c84d8", "#5a3f9c", "#c9b4ff"))
    else:
        top, bottom, mark = (("#ffe27a", "#f0722a", FIRE_CORE) if fury else ("#f5b335", "#c8601f", "#ffd98a"))
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *rgba(top)[:3])
    g.add_color_stop_rgb(1, *rgba(bottom)[:3])
    ctx.new_path()
    shape(ctx)
    ctx.set_source(g)
    ctx.fill_preserve()
    source(ctx, "#1e1022")
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.save()
    ctx.new_path()
    rbox(5, 5, w - 5, h - 5, r - 3)(ctx)
    ctx.clip()
    # The bar's marks run along it: eyes for the ghost, flame tongues for the fire; brighter at full rage.
    for k in range(9):
        x = 40 + k * 61
        if kind == "ghost":
            flat(ctx, ellipse(x, h / 2, 13, 9), mark, 0.9 if fury else 0.55)
            flat(ctx, circle(x + 2, h / 2, 5), IRIS if fury else VIOLET_SHADE)
        else:
            ctx.save()
            ctx.translate(x, h - 4)
            ctx.scale(1, -1)
            flat(ctx, flame(0, 0, 11, 34 if fury else 26, 4), mark, 0.9 if fury else 0.5)
            ctx.restore()
    flat(ctx, rbox(8, 6, w - 8, 16, 5), "#ffffff", 0.35 if fury else 0.2)
    ctx.restore()
    return pic


def interface():
    out = [("Skills/GhostHandAvatar", avatar("ghost"), opts(trim=False)),
           ("Skills/SoulscorchAvatar", avatar("fire"), opts(trim=False))]
    border = [26, 20, 26, 20]
    for kind, name in (("ghost", "Ghost"), ("fire", "Fire")):
        out.append(("Skills/Rage%s" % name, rage_bar(kind, False), opts(trim=False, border=border)))
        out.append(("Skills/Rage%sFury" % name, rage_bar(kind, True), opts(trim=False, border=border)))
    return out


def everything():
    out = []
    for f in (ghost_hand, eye_row, hand_bomb, ghost_blast, fireball_shooter, fireball, fire_splash, meatball,
              interface):
        out += f()
    return out
