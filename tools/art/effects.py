"""The hero's own effects and the darkness of dark stages: the soft shadow under the feet, the puff of a
ground jump, the ring of an extra jump in the air and the dark sheet with its hole of light (the hole is
cut by the Mask material, so the sheet itself is plain). Each function returns a list of (sprite name,
Pic, save options).
"""
import math

import cairo

from artlib import Pic, circle, ellipse, flat, part
from stage import PPU, opts

DUST, DUST_SHADE, DUST_LINE = "#d8c8b4", "#b8a48e", "#6e5a4c"
RING, RING_GLOW = "#e9f6ff", "#9fd3ff"
NIGHT = (0.035, 0.03, 0.07)


def shadow():
    """A soft oval shadow, centred on the feet."""
    pic = Pic(220, 70, PPU, 110, 35)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 0.5)
    g.add_color_stop_rgba(0.0, 0.08, 0.05, 0.1, 0.55)
    g.add_color_stop_rgba(0.6, 0.08, 0.05, 0.1, 0.35)
    g.add_color_stop_rgba(1.0, 0.08, 0.05, 0.1, 0.0)
    ctx = pic.ctx
    ctx.save()
    ctx.scale(1.0, 0.28)
    ctx.set_source(g)
    ctx.arc(0, 0, 0.5, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
    return [("Effects/Shadow", pic, opts())]


def jump_puff():
    """Dust thrown out to both sides by a jump off the ground, five frames; pivot at the feet."""
    out = []
    for i in range(5):
        pic = Pic(300, 150, PPU, 150, 130)
        ctx = pic.ctx
        t = i / 4
        a = 1.0 - 0.8 * t
        for side in (-1, 1):
            for k, (x, y, r) in enumerate(((0.12, 0.05, 0.08), (0.26, 0.07, 0.065), (0.38, 0.05, 0.045))):
                grow = 0.7 + 0.7 * t
                cx = side * x * (1 + 1.1 * t)
                cy = y + 0.08 * t * (1 + 0.5 * k)
                part(ctx, circle(cx, cy, r * grow), DUST, DUST_SHADE, 0.025 * grow, 0.018, DUST_LINE, a)
        out.append(("Effects/JumpPuff%d" % i, pic, opts()))
    return out


def air_ring():
    """A pale ring kicked off under the feet by an extra jump in the air, widening, four frames."""
    out = []
    for i in range(4):
        pic = Pic(260, 120, PPU, 130, 60)
        ctx = pic.ctx
        t = i / 3
        a = 0.95 - 0.75 * t
        rx, ry = 0.22 + 0.35 * t, 0.06 + 0.1 * t
        for width, colour, alpha in ((0.07, RING_GLOW, 0.35 * a), (0.03, RING, a)):
            ctx.save()
            ellipse(0, 0, rx, ry)(ctx)
            ctx.restore()
            ctx.set_source_rgba(*[int(colour[j:j + 2], 16) / 255 for j in (1, 3, 5)], alpha)
            ctx.set_line_width(width * (1 - 0.4 * t))
            ctx.stroke()
        for k in range(4):
            ang = math.pi * (0.15 + 0.7 * k / 3)
            flat(ctx, circle(math.cos(ang) * rx * 1.1, -math.sin(ang) * ry * 1.4 - 0.03, 0.018 * (1 - 0.5 * t)),
                 RING, a)
        out.append(("Effects/AirRing%d" % i, pic, opts()))
    return out


def darkness():
    """The night over a dark stage: a plain sheet, stretched over the view; the light is cut out of it."""
    pic = Pic(16, 16, 4)
    ctx = pic.ctx
    ctx.identity_matrix()
    ctx.set_source_rgba(*NIGHT, 0.94)
    ctx.paint()
    return [("Effects/Darkness", pic, opts(trim=False))]


AMBER, AMBER_DEEP, BONE = "#f5b335", "#c9781a", "#f0e4ce"


def guide_ring():
    """The tutorial's ring round the on-screen button to press: a bone-white band in amber, a soft amber
    glow outside it and four chevrons pointing in at the button. Drawn for a button of 160 (the ring
    template's rectangle is 240 across)."""
    pic = Pic(480, 480, 480)  # one unit is the whole picture
    ctx = pic.ctx
    glow = cairo.RadialGradient(0, 0, 0.30, 0, 0, 0.5)
    glow.add_color_stop_rgba(0.0, 0.96, 0.70, 0.21, 0.0)
    glow.add_color_stop_rgba(0.25, 0.96, 0.70, 0.21, 0.55)
    glow.add_color_stop_rgba(1.0, 0.96, 0.70, 0.21, 0.0)
    ctx.set_source(glow)
    ctx.arc(0, 0, 0.5, 0, 2 * math.pi)
    ctx.fill()
    for width, colour in ((0.05, "#3a2240"), (0.036, AMBER_DEEP), (0.024, AMBER), (0.01, BONE)):
        ctx.new_path()
        ctx.arc(0, 0, 0.355, 0, 2 * math.pi)
        ctx.set_source_rgba(*[int(colour[j:j + 2], 16) / 255 for j in (1, 3, 5)], 1)
        ctx.set_line_width(width)
        ctx.stroke()
    for k in range(4):
        ang = math.pi / 4 + k * math.pi / 2
        c, s_ = math.cos(ang), math.sin(ang)

        def chevron(ctx, c=c, s_=s_):
            # A small arrow head just outside the band, pointing at the centre.
            tip, back, half = 0.395, 0.46, 0.05
            ctx.move_to(c * tip, s_ * tip)
            ctx.line_to(c * back - s_ * half, s_ * back + c * half)
            ctx.line_to(c * (back - 0.02), s_ * (back - 0.02))
            ctx.line_to(c * back + s_ * half, s_ * back - c * half)
            ctx.close_path()
        part(ctx, chevron, AMBER, AMBER_DEEP, offset=0.006, width=0.008, outline="#3a2240")
    return [("Effects/GuideRing", pic, opts(trim=False))]


def enter_mask():
    """The sheet that covers the switch into a stage; the Mask material cuts the opening circle out of it."""
    pic = Pic(16, 16, 4)
    ctx = pic.ctx
    ctx.identity_matrix()
    ctx.set_source_rgba(0.06, 0.035, 0.075, 1.0)
    ctx.paint()
    return [("Effects/EnterMask", pic, opts(trim=False))]


def everything():
    return shadow() + jump_puff() + air_ring() + darkness() + guide_ring() + enter_mask()
