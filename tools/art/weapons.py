"""The hero's two weapons: the thrown bones (a spinning bone with a pale streak, the swipe of the throw and
the splinters of a hit) and the bone spikes (jagged bones bursting out of the ground ahead in a row, and the
slam that calls them), with the icons of both for the skill button and the weapon panel.

The hero's side glows the pale blue of its trails and extra-jump ring, so its shots never read as the
plants' bright orange ones. Each function returns a list of (sprite name, Pic, save options).
"""
import math

import cairo

from artlib import OUTLINE, Pic, capsule, circle, ellipse, flat, line, part, poly, rotate
from stage import EARTH, EARTH_SHADE, OW, PPU, opts

BONE, BONE_SHADE, BONE_DARK = "#efe6cf", "#cbbd9c", "#a8977a"
GLOW, GLOW_LIGHT = "#9fd3ff", "#e9f6ff"
DIRT, DIRT_SHADE, DIRT_LINE = "#8a6a52", "#6e5140", "#4a3629"


def glow(ctx, x, y, r, alpha):
    g = cairo.RadialGradient(x, y, 0, x, y, r)
    g.add_color_stop_rgba(0.0, 0.91, 0.96, 1.0, alpha)
    g.add_color_stop_rgba(0.45, 0.62, 0.83, 1.0, alpha * 0.55)
    g.add_color_stop_rgba(1.0, 0.62, 0.83, 1.0, 0.0)
    ctx.set_source(g)
    ctx.new_path()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.fill()


def bone_shape(length, r, knob, angle=0.0, at=(0.0, 0.0)):
    """A bone along x centred on `at`, turned by `angle` degrees: a shaft with two knobs at each end."""
    h = length / 2

    def p(x, y):
        q = rotate((x, y), angle)
        return (q[0] + at[0], q[1] + at[1])

    def f(ctx):
        capsule(p(-h, 0), p(h, 0), r)(ctx)
        for sx in (-1, 1):
            for sy in (-1, 1):
                c = p(sx * (h + knob * 0.15), sy * knob * 0.95)
                circle(c[0], c[1], knob)(ctx)
    return f


# --- Thrown bones ----------------------------------------------------------------------------------------

def thrown_bone():
    """The spinning bone (its child turns it) and the streak behind it (on the mover, which faces the
    flight: the streak trails towards -x)."""
    out = []
    pic = Pic(150, 150, PPU, 75, 75)
    part(pic.ctx, bone_shape(0.36, 0.05, 0.062), BONE, BONE_SHADE, 0.025, OW)
    line(pic.ctx, [(-0.1, 0.012), (0.1, 0.012)], "#fffaf0", 0.018)
    out.append(("Weapons/Bone", pic, opts()))
    pic = Pic(260, 120, PPU, 180, 60)
    ctx = pic.ctx
    g = cairo.LinearGradient(0.15, 0, -0.85, 0)
    g.add_color_stop_rgba(0.0, 0.62, 0.83, 1.0, 0.75)
    g.add_color_stop_rgba(1.0, 0.62, 0.83, 1.0, 0.0)
    ctx.set_source(g)
    ctx.new_path()
    ctx.move_to(0.12, 0.16)
    ctx.curve_to(-0.2, 0.14, -0.6, 0.06, -0.85, 0.0)
    ctx.curve_to(-0.6, -0.06, -0.2, -0.14, 0.12, -0.16)
    ctx.close_path()
    ctx.fill()
    glow(ctx, 0.0, 0.0, 0.26, 0.55)
    out.append(("Weapons/BoneStreak", pic, opts()))
    return out


def bone_throw():
    """The swipe of the throw at the hand, facing right: a pale arc sweeping up and forward, four frames."""
    out = []
    for i in range(4):
        pic = Pic(240, 240, PPU, 90, 120)
        ctx = pic.ctx
        t = i / 3
        a = 1.0 - 0.8 * t
        start, end = math.radians(-70 + 40 * t), math.radians(50 + 30 * t)
        for width, colour, alpha in ((0.11, GLOW, 0.35 * a), (0.05, GLOW_LIGHT, 0.9 * a)):
            ctx.new_path()
            ctx.arc(-0.05, 0.0, 0.3 + 0.08 * t, start, end)
            ctx.set_source_rgba(*[int(colour[j:j + 2], 16) / 255 for j in (1, 3, 5)], alpha)
            ctx.set_line_width(width * (1 - 0.5 * t))
            ctx.stroke()
        for k in range(3):
            ang = math.radians(-20 + 30 * k)
            d = 0.32 + 0.18 * t
            flat(ctx, circle(math.cos(ang) * d, math.sin(ang) * d, 0.03 * (1 - 0.6 * t)), GLOW_LIGHT, a)
        out.append(("Weapons/BoneThrow%d" % i, pic, opts()))
    return out


def bone_shatter():
    """A bone breaking on a plant: a pale flash and splinters flying apart, four frames."""
    out = []
    shards = ((20, 0.9, 0.05), (95, 1.1, 0.04), (160, 0.8, 0.045), (215, 1.0, 0.05), (290, 0.9, 0.04),
              (340, 1.2, 0.035))
    for i in range(4):
        pic = Pic(240, 240, PPU, 120, 120)
        ctx = pic.ctx
        t = i / 3
        a = 1.0 - 0.7 * t
        if i < 2:
            glow(ctx, 0, 0, 0.3 - 0.08 * i, 0.9)
        for k, (deg, speed, r) in enumerate(shards):
            d = (0.06 + 0.3 * t) * speed
            x, y = d * math.cos(math.radians(deg)), d * math.sin(math.radians(deg)) - 0.08 * t * t
            spin = deg + 140 * t
            # Every other piece a bone end, the rest sharp chips.
            if k % 2:
                shape = bone_shape(0.09, r * 0.55, r * 0.6, spin, (x, y))
            else:
                shape = poly([rotate((x + dx, y + dy), spin, (x, y))
                              for dx, dy in ((-r, -r * 0.6), (r * 1.2, 0), (-r * 0.4, r))])
            part(ctx, shape, BONE, BONE_SHADE, 0.012, 0.02, alpha=a)
        out.append(("Weapons/BoneShatter%d" % i, pic, opts()))
    return out


# --- Bone spikes -----------------------------------------------------------------------------------------

def spike_shape(height, lean=0.0):
    """A jagged bone shard standing on the ground (y 0), its tip leaning by `lean`."""
    w = 0.2
    pts = [(-w, 0), (-w * 0.8, height * 0.35), (-w * 0.95, height * 0.42), (-w * 0.55, height * 0.7),
           (lean, height), (w * 0.5, height * 0.62), (w * 0.75, height * 0.55), (w * 0.7, height * 0.3), (w, 0)]
    return poly(pts)


def spike_frame(rise, mound, crumble=0.0):
    """Rise 0..1 of the spike's 1.15 units; mound 0..1 the dirt thrown up at its foot; crumble 0..1 as it
    sinks back, cracked and fading."""
    pic = Pic(260, 340, PPU, 130, 300)
    ctx = pic.ctx
    a = 1.0 - 0.6 * crumble
    if rise > 0:
        h = 1.15 * rise
        ctx.save()
        ctx.rectangle(-1, 0.0, 2, 2)
        ctx.clip()
        glow(ctx, 0.0, h * 0.55, 0.45 * rise, 0.35 * a)
        part(ctx, spike_shape(h, 0.02), BONE, BONE_SHADE, 0.04, OW, alpha=a)
        line(ctx, [(-0.08, h * 0.18), (-0.04, h * 0.52), (-0.01, h * 0.8)], "#fffaf0", 0.022, a)
        # Stitch-like cracks: the bone is old.
        line(ctx, [(0.02, h * 0.42), (0.1, h * 0.37), (0.07, h * 0.3)], OUTLINE, 0.016, a)
        if crumble > 0:
            line(ctx, [(-0.12, h * 0.2), (0.0, h * 0.45), (0.1, h * 0.6)], OUTLINE, 0.02, a)
        ctx.restore()
    if mound > 0:
        for k, (x, r) in enumerate(((-0.22, 0.09), (0.0, 0.12), (0.22, 0.08))):
            part(ctx, ellipse(x, 0.02, r * (0.6 + 0.6 * mound), r * mound), DIRT, DIRT_SHADE, 0.02, 0.022, DIRT_LINE)
        for k, (x, y) in enumerate(((-0.3, 0.18), (0.28, 0.22), (-0.1, 0.3), (0.14, 0.12))):
            flat(ctx, circle(x * (0.6 + 0.5 * mound), y * mound, 0.035), EARTH_SHADE, mound)
    part(ctx, ellipse(0, 0, 0.26, 0.05), EARTH, EARTH_SHADE, 0.015, 0.02)
    return pic


def bone_spike():
    frames = ((0.0, 0.6, 0.0), (0.45, 1.0, 0.0), (1.08, 0.8, 0.0), (1.0, 0.5, 0.0), (1.0, 0.3, 0.0),
              (0.6, 0.2, 0.5), (0.25, 0.1, 1.0))
    return [("Weapons/Spike%d" % i, spike_frame(*f), opts()) for i, f in enumerate(frames)]


def spike_slam():
    """The slam at the hero's hand that calls the spikes: a ring of pale light and bone chips, facing right,
    four frames."""
    out = []
    for i in range(4):
        pic = Pic(260, 260, PPU, 130, 130)
        ctx = pic.ctx
        t = i / 3
        a = 1.0 - 0.75 * t
        glow(ctx, 0, 0, 0.18 + 0.2 * t, 0.7 * a)
        ctx.new_path()
        ellipse(0.05, -0.05, 0.2 + 0.35 * t, 0.08 + 0.14 * t)(ctx)
        ctx.set_source_rgba(0.91, 0.96, 1.0, a)
        ctx.set_line_width(0.035 * (1 - 0.5 * t))
        ctx.stroke()
        for k in range(4):
            ang = math.radians(-30 + 40 * k)
            d = 0.12 + 0.3 * t
            c = (math.cos(ang) * d, math.sin(ang) * d)
            chip = [rotate((c[0] + dx, c[1] + dy), 60 * k + 200 * t, c)
                    for dx, dy in ((-0.03, -0.02), (0.04, 0.0), (-0.01, 0.035))]
            part(ctx, poly(chip), BONE, BONE_SHADE, 0.01, 0.015, alpha=a)
        out.append(("Weapons/SpikeSlam%d" % i, pic, opts()))
    return out


# --- Icons -----------------------------------------------------------------------------------------------

def icon_pic():
    # 1.1 units square at the sprites' scale: 220 px, drawn in a button of about 100 px.
    return Pic(220, 220, PPU, 110, 110)


def icon_bones():
    """Three bones thrown in a fan, flying right, each with its streak."""
    pic = icon_pic()
    ctx = pic.ctx
    for k, (y, ang, spin) in enumerate(((0.28, 12, -30), (0.0, 0, 15), (-0.28, -12, 60))):
        g = cairo.LinearGradient(0.0, 0, -0.48, 0)
        g.add_color_stop_rgba(0.0, 0.62, 0.83, 1.0, 0.85)
        g.add_color_stop_rgba(1.0, 0.62, 0.83, 1.0, 0.0)
        ctx.save()
        ctx.translate(0.06 * (1 - abs(k - 1)), y)
        ctx.rotate(math.radians(ang))
        ctx.set_source(g)
        ctx.new_path()
        ctx.move_to(0.08, 0.075)
        ctx.line_to(-0.48, 0.0)
        ctx.line_to(0.08, -0.075)
        ctx.close_path()
        ctx.fill()
        part(ctx, bone_shape(0.24, 0.036, 0.048, spin, (0.14, 0.0)), BONE, BONE_SHADE, 0.02, 0.028)
        ctx.restore()
    return [("Weapons/IconBones", pic, opts(trim=False))]


def icon_spikes():
    """Three spikes bursting from a strip of ground, growing from left to right."""
    pic = icon_pic()
    ctx = pic.ctx
    glow(ctx, 0.1, -0.05, 0.45, 0.45)
    for k, (x, s) in enumerate(((-0.3, 0.45), (0.0, 0.62), (0.3, 0.8))):
        ctx.save()
        ctx.translate(x, -0.3)
        ctx.scale(s * 0.8, s * 0.8)
        part(ctx, spike_shape(1.0, 0.03), BONE, BONE_SHADE, 0.05, 0.04)
        ctx.restore()
    part(ctx, poly([(-0.5, -0.3), (0.5, -0.3), (0.5, -0.42), (-0.5, -0.42)]), DIRT, DIRT_SHADE, 0.02, 0.028,
         DIRT_LINE)
    for x in (-0.42, -0.15, 0.15, 0.42):
        part(ctx, ellipse(x, -0.29, 0.07, 0.04), DIRT, DIRT_SHADE, 0.01, 0.02, DIRT_LINE)
    return [("Weapons/IconSpikes", pic, opts(trim=False))]


def everything():
    return (thrown_bone() + bone_throw() + bone_shatter() + bone_spike() + spike_slam() + icon_bones() +
            icon_spikes())
