"""The hero: a small friendly zombie (big head, green-grey skin, stitched shirt, one loose sock), drawn
from a rig of joints so that every move gets its own poses.

The rig is drawn facing right in hero units (feet at the origin, 1.5 units tall) and saved mirrored:
the sprites face left, because the hero's body object is turned by a scale of -1 while it runs right
(and by -1, -1 under a rope).
"""
import math

from artlib import (OUTLINE, Pic, add, blob, capsule, circle, curve, down, ellipse, flat, line, part, poly,
                    rotate, stitches)

PPU = 200  # sprites at 2x of 108 screen pixels per unit at 1080 lines
W = 720  # work canvas, trimmed on save
H = 720
FEET_Y = 360  # pixel row of the feet (the pivot)

SKIN, SKIN_SHADE, SKIN_DARK = "#9bb48c", "#76906c", "#5c7454"
HAIR, HAIR_SHADE = "#4b3a5e", "#35284a"
SHIRT, SHIRT_SHADE, SEAM = "#c9b27a", "#a08a58", "#6d5a36"
PATCH, PATCH_SHADE = "#7f9bb8", "#627e9b"
PANTS, PANTS_SHADE = "#56688a", "#43526e"
SHOE, SHOE_SHADE = "#6b4a36", "#4a3226"
SOCK, SOCK_SHADE, STRIPE = "#efe8d6", "#cfc6b0", "#c8503c"
EYE = "#f4f1e6"
MOUTH, TONGUE = "#5a2a3a", "#d86a7a"

THIGH, SHIN, FOOT = 0.22, 0.21, 0.14
UPPER_ARM, FOREARM = 0.19, 0.18
TORSO = 0.34
OW = 0.03  # outline width, units


def pose(**kw):
    p = dict(hip=(0.0, 0.5), lean=8.0, tilt=0.0,
             fl=(0.0, 0.0, 0.0), bl=(0.0, 0.0, 0.0),  # legs: thigh, knee, foot (degrees)
             fa=(70.0, 15.0), ba=(60.0, 20.0),  # arms: shoulder, elbow
             rot=0.0, about=(0.0, 0.75), offset=(0.0, 0.0),
             face="normal", hang=1.0, squash=1.0, arms_behind=False, ground=False)
    p.update(kw)
    return p


def draw_leg(ctx, hip, thigh, knee, foot, front):
    k = add(hip, down(thigh), THIGH)
    shin_dir = down(thigh - knee)
    a = add(k, shin_dir, SHIN)
    fd = down(thigh - knee + 90 + foot)
    shade = PANTS_SHADE
    # The back leg is the one with the loose sock.
    if not front:
        sock_top = add(a, shin_dir, -0.08)
        part(ctx, capsule(sock_top, a, 0.045, 0.048), SOCK, SOCK_SHADE, 0.02, OW)
        s0, s1 = add(sock_top, shin_dir, 0.03), add(sock_top, shin_dir, 0.055)
        n = (-shin_dir[1], shin_dir[0])
        for s in (s0, s1):
            line(ctx, [add(s, n, -0.04), add(s, n, 0.04)], STRIPE, 0.016)
    toe = add(a, fd, FOOT)
    heel = add(a, fd, -0.045)
    sole_n = (fd[1], -fd[0])  # below the foot
    shoe = blob([add(heel, sole_n, 0.035), add(toe, sole_n, 0.035), add(toe, sole_n, -0.03),
                 add(a, (-sole_n[0] + fd[0] * 0.3, -sole_n[1] + fd[1] * 0.3), 0.06), add(heel, sole_n, -0.04)])
    part(ctx, shoe, SHOE, SHOE_SHADE, 0.02, OW)
    line(ctx, [add(heel, sole_n, 0.03), add(toe, sole_n, 0.03)], OUTLINE, 0.02)
    # Trousers: thigh and shin with a torn cuff.
    cuff = add(a, shin_dir, -0.1 if not front else -0.045)
    part(ctx, capsule(hip, k, 0.075, 0.062), PANTS, shade, 0.025, OW)
    n = (-shin_dir[1], shin_dir[0])
    torn = [add(k, n, 0.062), add(k, n, -0.062), add(add(cuff, n, -0.066), shin_dir, 0.0),
            add(add(cuff, n, -0.03), shin_dir, 0.035), add(add(cuff, n, 0.0), shin_dir, 0.0),
            add(add(cuff, n, 0.03), shin_dir, 0.04), add(add(cuff, n, 0.066), shin_dir, 0.0)]
    part(ctx, poly(torn), PANTS, shade, 0.025, OW)
    flat(ctx, circle(k[0], k[1], 0.06), PANTS)
    if front:
        # A knee patch.
        flat(ctx, circle(k[0] + 0.01, k[1] + 0.005, 0.03), PANTS_SHADE)
        line(ctx, [add(k, (-0.02, 0.02)), add(k, (0.03, -0.02))], OUTLINE, 0.01)


def draw_arm(ctx, shoulder, angle, elbow, hang):
    e = add(shoulder, down(angle), UPPER_ARM)
    h = add(e, down(angle + elbow), FOREARM)
    part(ctx, capsule(e, h, 0.042, 0.038), SKIN, SKIN_SHADE, 0.02, OW)
    fd = down(angle + elbow)
    # Hand: a mitten with two fingers.
    hand = add(h, fd, 0.03)
    part(ctx, circle(hand[0], hand[1], 0.055), SKIN, SKIN_SHADE, 0.02, OW)
    n = (-fd[1], fd[0])
    for s in (-0.03, 0.025):
        f0 = add(hand, n, s)
        part(ctx, capsule(f0, add(f0, fd, 0.055), 0.022), SKIN, SKIN_SHADE, 0.01, OW * 0.8)
    # Ragged short sleeve.
    sd = down(angle)
    n = (-sd[1], sd[0])
    m = add(shoulder, sd, 0.11)
    sleeve = [add(shoulder, n, 0.07), add(shoulder, sd, -0.05), add(shoulder, n, -0.07), add(m, n, -0.065),
              add(add(m, n, -0.02), sd, 0.04), add(m, n, 0.015), add(add(m, n, 0.05), sd, 0.035),
              add(m, n, 0.07)]
    part(ctx, poly(sleeve), SHIRT, SHIRT_SHADE, 0.025, OW)


def draw_torso(ctx, hip, up, hang):
    n = (up[1], -up[0])  # forward
    neck = add(hip, up, TORSO)
    hem = add(hip, up, -0.04)
    pts = [add(neck, n, -0.15), add(neck, n, 0.14), add(add(hip, n, 0.18), up, 0.08),
           add(hem, n, 0.185)]
    # A ragged hem: zigzag from front to back.
    for i in range(1, 6):
        t = i / 6
        x = 0.185 - 0.38 * t
        depth = -0.035 if i % 2 else 0.02
        pts.append(add(add(hem, n, x), up, depth * hang))
    pts += [add(hem, n, -0.195), add(add(hip, n, -0.18), up, 0.1)]
    part(ctx, blob(pts, 0.6), SHIRT, SHIRT_SHADE, 0.04, OW)
    # Belly patch and seams.
    c = add(add(hip, up, 0.14), n, 0.03)
    patch = [add(add(c, n, -0.05), up, -0.045), add(add(c, n, 0.055), up, -0.05),
             add(add(c, n, 0.06), up, 0.05), add(add(c, n, -0.045), up, 0.055)]
    part(ctx, poly(patch), PATCH, PATCH_SHADE, 0.015, OW * 0.6)
    for a, b in ((patch[0], patch[1]), (patch[1], patch[2])):
        stitches(ctx, a, b, 3, 0.012, OUTLINE, 0.008)
    stitches(ctx, add(add(neck, n, -0.06), up, -0.02), add(add(hip, n, -0.09), up, 0.02), 5, 0.022, SEAM, 0.012)
    return neck


def draw_head(ctx, centre, angle, face):
    ctx.save()
    ctx.translate(*centre)
    ctx.rotate(math.radians(angle))
    # Back tufts of hair behind the skull.
    hair = [(-0.29, 0.02), (-0.36, 0.12), (-0.3, 0.18), (-0.34, 0.28), (-0.22, 0.28), (-0.2, 0.39),
            (-0.08, 0.32), (-0.02, 0.42), (0.06, 0.31), (0.16, 0.36), (0.18, 0.25), (-0.1, 0.1)]
    part(ctx, poly(hair), HAIR, HAIR_SHADE, 0.03, OW)
    # Ear at the back.
    part(ctx, ellipse(-0.26, -0.01, 0.07, 0.09, 10), SKIN, SKIN_SHADE, 0.02, OW)
    flat(ctx, ellipse(-0.265, -0.01, 0.03, 0.045, 10), SKIN_DARK)
    # Skull: a lumpy round shape, bigger at the top.
    skull = [(0.0, 0.3), (0.18, 0.26), (0.29, 0.12), (0.3, -0.05), (0.26, -0.19), (0.12, -0.27),
             (-0.06, -0.27), (-0.2, -0.2), (-0.28, -0.06), (-0.27, 0.12), (-0.16, 0.25)]
    part(ctx, blob(skull), SKIN, SKIN_SHADE, 0.05, OW)
    # Front tufts over the forehead.
    fringe = [(-0.2, 0.2), (-0.12, 0.34), (-0.04, 0.25), (0.04, 0.36), (0.1, 0.25), (0.2, 0.31),
              (0.2, 0.2), (0.1, 0.17), (-0.04, 0.19)]
    part(ctx, poly(fringe), HAIR, HAIR_SHADE, 0.025, OW)
    # Forehead stitches and a cheek bruise.
    stitches(ctx, (-0.14, 0.13), (0.05, 0.15), 4, 0.025, OUTLINE, 0.012)
    flat(ctx, ellipse(0.02, -0.13, 0.05, 0.03), SKIN_SHADE)
    # Nose bump.
    part(ctx, ellipse(0.27, -0.02, 0.05, 0.04), SKIN, SKIN_SHADE, 0.015, OW * 0.8)
    # Eyes: a big front one and a smaller back one, looking ahead.
    big, small = (0.17, 0.05, 0.095), (0.0, 0.06, 0.075)
    if face == "dead":
        for (x, y, r) in (big, small):
            k = r * 0.7
            line(ctx, [(x - k, y - k), (x + k, y + k)], OUTLINE, 0.03)
            line(ctx, [(x - k, y + k), (x + k, y - k)], OUTLINE, 0.03)
    elif face == "hurt":
        for (x, y, r) in (big, small):
            line(ctx, [(x - r, y + r * 0.6), (x + r * 0.5, y), (x - r, y - r * 0.6)], OUTLINE, 0.028)
    else:
        grow = 1.15 if face == "surprise" else 1.0
        look = 0.03 if face != "up" else 0.0
        lift = 0.0 if face != "up" else 0.035
        for (x, y, r) in (big, small):
            part(ctx, circle(x, y, r * grow), EYE, "#d9d4c3", 0.015, OW * 0.8)
            pr = r * (0.32 if face == "surprise" else 0.42)
            flat(ctx, circle(x + look, y + lift, pr), OUTLINE)
            flat(ctx, circle(x + look - pr * 0.35, y + lift + pr * 0.35, pr * 0.3), EYE)
        if face in ("normal", "effort", "happy", "up"):
            # A droopy lid on the big eye.
            x, y, r = big
            ctx.new_path()
            ctx.arc(x, y, r * grow, math.radians(20), math.radians(160))
            ctx.close_path()
            from artlib import source
            source(ctx, SKIN_SHADE)
            ctx.fill_preserve()
            source(ctx, OUTLINE)
            ctx.set_line_width(0.016)
            ctx.stroke()
    # Mouth.
    if face in ("surprise", "hurt"):
        part(ctx, ellipse(0.16, -0.17, 0.05, 0.06), MOUTH, None, 0, OW * 0.7)
        flat(ctx, ellipse(0.16, -0.2, 0.03, 0.02), TONGUE)
    elif face == "dead":
        line(ctx, [(0.05, -0.17), (0.24, -0.15)], OUTLINE, 0.02)
        part(ctx, blob([(0.12, -0.17), (0.19, -0.17), (0.18, -0.26), (0.13, -0.25)]), TONGUE, None, 0, OW * 0.6)
    else:
        wide = 0.03 if face == "happy" else 0.0
        mouth = [(0.04, -0.14), (0.25, -0.11 + wide), (0.22, -0.2), (0.1, -0.22)]
        part(ctx, blob(mouth, 0.8), MOUTH, None, 0, OW * 0.7)
        flat(ctx, poly([(0.12, -0.148), (0.17, -0.135), (0.165, -0.18), (0.125, -0.18)]), EYE)
        if face == "effort":
            line(ctx, [(0.06, -0.165), (0.23, -0.14)], EYE, 0.014)
    ctx.restore()


def lowest_foot(p):
    """Height of the lowest sole point of the pose, before any turn."""
    up = (math.sin(math.radians(p["lean"])), math.cos(math.radians(p["lean"])))
    n = (up[1], -up[0])
    low = 9.0
    for side, (thigh, knee, foot) in ((0.05, p["fl"]), (-0.05, p["bl"])):
        hip = add(p["hip"], n, side)
        a = add(add(hip, down(thigh), THIGH), down(thigh - knee), SHIN)
        fd = down(thigh - knee + 90 + foot)
        sole_n = (fd[1], -fd[0])
        for q in (add(add(a, fd, FOOT), sole_n, 0.035 + OW), add(add(a, fd, -0.045), sole_n, 0.035 + OW)):
            low = min(low, q[1])
    return low


def draw(p, pic=None):
    pic = pic or Pic(W, H, PPU, W / 2, FEET_Y)
    ctx = pic.ctx
    ctx.save()
    ctx.translate(*p["offset"])
    if p["rot"]:
        ctx.translate(*p["about"])
        ctx.rotate(math.radians(p["rot"]))
        ctx.translate(-p["about"][0], -p["about"][1])
    if p["squash"] != 1.0:
        ctx.scale(1 / math.sqrt(p["squash"]), p["squash"])
    hip = p["hip"]
    if p.get("ground"):
        # Stand the lowest sole on the ground line.
        hip = (hip[0], hip[1] - lowest_foot(p))
    lean = p["lean"]
    up = (math.sin(math.radians(lean)), math.cos(math.radians(lean)))
    n = (up[1], -up[0])
    neck = add(hip, up, TORSO)
    shoulder_f = add(add(neck, up, -0.07), n, 0.03)
    shoulder_b = add(add(neck, up, -0.06), n, -0.06)
    if p["arms_behind"]:
        draw_arm(ctx, shoulder_b, p["ba"][0] - lean, p["ba"][1], p["hang"])
    else:
        draw_arm(ctx, shoulder_b, p["ba"][0] - lean, p["ba"][1], p["hang"])
    draw_leg(ctx, add(hip, n, -0.05), *p["bl"], front=False)
    draw_torso(ctx, hip, up, p["hang"])
    draw_leg(ctx, add(hip, n, 0.05), *p["fl"], front=True)
    tilt = p["tilt"]
    head_up = rotate(up, -tilt)
    centre = add(neck, head_up, 0.24)
    # Neck.
    part(ctx, capsule(add(neck, up, -0.02), centre, 0.05), SKIN, SKIN_SHADE, 0.02, OW)
    if p["arms_behind"] or p["fa"][0] > 125:
        draw_arm(ctx, shoulder_f, p["fa"][0] - lean, p["fa"][1], p["hang"])
        draw_head(ctx, centre, -lean * 0.5 - tilt, p["face"])
    else:
        draw_head(ctx, centre, -lean * 0.5 - tilt, p["face"])
        draw_arm(ctx, shoulder_f, p["fa"][0] - lean, p["fa"][1], p["hang"])
    ctx.restore()
    return pic


def run_pose(i, n=8, down_rope=False, downhill=False):
    """One of n frames of the run: legs in opposite phase, a bob at each contact, arms out in front."""
    ph = 2 * math.pi * i / n
    def leg(phase):
        thigh = 5 + 38 * math.sin(phase)
        knee = 10 + 55 * max(0.0, math.cos(phase)) ** 1.5 + 15 * max(0.0, -math.sin(phase))
        foot = -10 * math.sin(phase)
        return (thigh, knee, foot)
    bob = 0.0
    arm = 10 * math.sin(ph)
    if downhill:
        # Leaning back against the slope, arms thrown up for balance.
        return pose(hip=(0.0, 0.47), ground=True, lean=-6, tilt=-6 - 4 * abs(math.cos(ph)),
                    fl=leg(ph), bl=leg(ph + math.pi), fa=(115 + arm, 20), ba=(-110 - arm, 10), face="happy")
    return pose(hip=(0.0, 0.47 + bob), ground=True, lean=14, tilt=4 - 6 * abs(math.cos(ph)),
                fl=leg(ph), bl=leg(ph + math.pi),
                fa=(85 + arm, 10 - arm * 0.5), ba=(80 - arm, 15 + arm * 0.5),
                face="up" if down_rope else "normal", hang=-1.0 if down_rope else 1.0)


def frames():
    """Every hero frame, by sprite name: (name, pose)."""
    out = []
    for i in range(8):
        out.append(("Run%d" % i, run_pose(i)))
    for i in range(8):
        out.append(("RunSlope%d" % i, run_pose(i, downhill=True)))
    # Under the rope: the run with hands up at the rope (drawn upright, turned over by the game).
    for i in range(6):
        p = run_pose(i * 8 / 6.0, 8, True)
        out.append(("RunDown%d" % i, p))
    out += [
        ("Jump0", pose(hip=(0, 0.42), lean=20, fl=(10, 50, 10), bl=(-20, 40, 0), fa=(60, 20), ba=(-40, 20),
                       face="effort")),
        ("Jump1", pose(hip=(0, 0.55), lean=6, fl=(40, 70, 0), bl=(-25, 10, -20), fa=(100, 5), ba=(-70, 30),
                       face="surprise")),
        ("Jump2", pose(hip=(0, 0.55), lean=4, fl=(55, 95, 0), bl=(10, 60, -10), fa=(95, 10), ba=(-100, 30),
                       face="happy")),
        ("Fall0", pose(hip=(0, 0.52), lean=0, fl=(20, 30, -15), bl=(-10, 25, -15), fa=(105, -10), ba=(-110, 20),
                       face="surprise", tilt=-8)),
        ("Fall1", pose(hip=(0, 0.52), lean=0, fl=(15, 25, -10), bl=(-14, 30, -15), fa=(112, -20), ba=(-125, 10),
                       face="surprise", tilt=-10)),
        ("Land0", pose(hip=(0, 0.36), lean=24, fl=(45, 90, 0), bl=(-10, 70, 20), fa=(60, 30), ba=(40, 30),
                       face="effort")),
    ]
    # Extra jump: a forward somersault, tucked, about the body's middle.
    for i in range(6):
        out.append(("Flip%d" % i, pose(hip=(0, 0.62), lean=20, fl=(75, 120, 0), bl=(60, 115, 0),
                                       fa=(70, 60), ba=(55, 70), face="effort" if i % 2 else "happy",
                                       rot=-60 * i, about=(0.02, 0.8))))
    out += [
        ("Drop0", pose(hip=(0, 0.55), lean=-4, fl=(5, 5, -30), bl=(-5, 5, -30), fa=(-150, 10), ba=(-125, -10), arms_behind=True,
                       face="surprise", tilt=-6)),
        ("Drop1", pose(hip=(0, 0.55), lean=-2, fl=(2, 0, -40), bl=(-3, 0, -40), fa=(-160, 5), ba=(-135, -15), arms_behind=True,
                       face="surprise", tilt=-10, squash=1.06)),
    ]
    # Balance: teetering on an open edge, arms wheeling.
    for i, (a, b, l) in enumerate(((120, 40, -10), (40, 140, -16), (100, 70, -6))):
        out.append(("Balance%d" % i, pose(hip=(0, 0.48), lean=l, fl=(25, 10, 10), bl=(-5, 5, 0),
                                          fa=(a, 20), ba=(b, 20), face="surprise", tilt=-12)))
    # Dive on the ground: a low head-first lunge.
    out += [
        ("Dive0", pose(hip=(-0.05, 0.36), lean=55, tilt=-20, fl=(35, 80, 0), bl=(-40, 40, 20), fa=(150, 0),
                       ba=(140, 10), face="effort")),
        ("Dive1", pose(hip=(-0.15, 0.28), lean=72, tilt=-30, fl=(-20, 30, 30), bl=(-55, 20, 40), fa=(160, -5),
                       ba=(150, 5), face="effort")),
        ("Dive2", pose(hip=(-0.2, 0.24), lean=78, tilt=-35, fl=(-35, 20, 40), bl=(-60, 30, 45), fa=(165, -5),
                       ba=(158, 0), face="happy")),
    ]
    out += [
        ("Slide0", pose(hip=(-0.05, 0.2), lean=-25, fl=(80, 10, -20), bl=(70, 40, -10), fa=(100, 10),
                        ba=(40, 30), face="happy", tilt=10)),
        ("Slide1", pose(hip=(-0.05, 0.2), lean=-28, fl=(84, 6, -25), bl=(72, 46, -10), fa=(110, 5),
                        ba=(30, 35), face="happy", tilt=12)),
    ]
    # Rope swings: the body turns about the feet (the rope), from upside down to upright in the
    # sprite's own frame; the game shows these turned over (FlipDown) or mirrored (FlipUp).
    for i, a in enumerate((180, 135, 90, 45, 0)):
        out.append(("FlipDown%d" % i, pose(hip=(0, 0.45), lean=10, fl=(20, 40, 0), bl=(-10, 30, 0),
                                           fa=(150, 20), ba=(130, 30), face="surprise" if 0 < i < 4 else "normal",
                                           rot=-a, about=(0, 0))))
    for i, a in enumerate((180, 135, 90, 45, 0)):
        out.append(("FlipUp%d" % i, pose(hip=(0, 0.47), lean=6, fl=(40, 70, 0), bl=(10, 50, 0),
                                         fa=(170, 10), ba=(160, 15), face="happy" if 0 < i < 4 else "normal",
                                         rot=-a, about=(0, 0))))
    out += [
        ("Bounce0", pose(hip=(0, 0.5), lean=0, fl=(30, 5, -20), bl=(-30, 5, -20), fa=(160, -20), ba=(200, 20),
                         face="surprise", squash=0.92)),
        ("Bounce1", pose(hip=(0, 0.52), lean=-5, fl=(35, 10, -25), bl=(-35, 10, -25), fa=(150, -30),
                         ba=(210, 30), face="happy", squash=1.06, tilt=-10)),
        ("Bounce2", pose(hip=(0, 0.52), lean=5, fl=(45, 40, -10), bl=(-25, 30, -20), fa=(140, -10),
                         ba=(190, 10), face="happy")),
    ]
    for i in range(6):
        out.append(("Roll%d" % i, pose(hip=(0, 0.38), lean=45, tilt=-30, fl=(85, 140, 10), bl=(70, 135, 10),
                                       fa=(40, 80), ba=(30, 90), face="effort", rot=-60 * i,
                                       about=(0.08, 0.5), offset=(0, -0.08))))
    for i in range(4):
        b = 0.012 * math.sin(2 * math.pi * i / 4)
        out.append(("Idle%d" % i, pose(hip=(0, 0.5 + b), lean=4, fl=(8, 4, 0), bl=(-8, 4, 0),
                                       fa=(60 + 6 * math.sin(2 * math.pi * i / 4), 25), ba=(50, 30),
                                       tilt=-4 + 4 * math.sin(2 * math.pi * i / 4),
                                       face="happy" if i == 2 else "normal")))
    out += [
        ("Ride0", pose(hip=(0, 0.42), lean=5, fl=(80, 85, 0), bl=(75, 90, 0), fa=(80, 40), ba=(75, 45),
                       face="happy")),
        ("Ride1", pose(hip=(0, 0.44), lean=8, fl=(78, 80, 0), bl=(72, 86, 0), fa=(88, 30), ba=(80, 40),
                       face="happy", tilt=4)),
    ]
    out += [
        ("Death0", pose(hip=(0, 0.5), lean=-15, fl=(20, 10, 0), bl=(-10, 10, 0), fa=(150, 20), ba=(170, 10),
                        face="hurt", tilt=-20)),
        ("Death1", pose(hip=(-0.05, 0.42), lean=-40, fl=(40, 30, 0), bl=(20, 40, 0), fa=(170, 10), ba=(190, 0),
                        face="hurt", tilt=-25)),
        ("Death2", pose(hip=(0.05, 0.32), lean=-65, fl=(70, 50, 0), bl=(50, 60, 0), fa=(190, 0), ba=(200, 10),
                        face="dead", tilt=-20)),
        ("Death3", pose(hip=(0.2, 0.24), lean=-86, fl=(100, 55, 0), bl=(88, 70, 0), fa=(180, 20), ba=(200, 0),
                        face="dead", tilt=-5)),
        ("Death4", pose(hip=(0.2, 0.22), lean=-90, fl=(100, 45, 0), bl=(92, 60, 0), fa=(175, 10), ba=(195, 0),
                        face="dead", tilt=0, squash=0.96)),
    ]
    for i in range(4):
        k = math.sin(2 * math.pi * i / 4)
        out.append(("Pull%d" % i, pose(hip=(0.05, 0.45), lean=-20 - 6 * k, fl=(35, 20, 0), bl=(-25, 30, 10),
                                       fa=(100 + 8 * k, 10), ba=(95 + 8 * k, 15), face="effort", tilt=-5)))
    for i in range(4):
        b = 0.012 * math.sin(2 * math.pi * i / 4)
        out.append(("IdleHolding%d" % i, pose(hip=(0, 0.49 + b), lean=2, fl=(8, 4, 0), bl=(-8, 4, 0),
                                              fa=(80, 75), ba=(72, 80), face="happy", tilt=-6)))
    out += [
        ("GetUp0", pose(hip=(0.15, 0.24), lean=-72, fl=(100, 55, 0), bl=(88, 70, 0), fa=(170, 30), ba=(40, 60),
                        face="hurt", tilt=0)),
        ("GetUp1", pose(hip=(-0.1, 0.24), lean=10, fl=(80, 110, 0), bl=(60, 120, 10), fa=(20, 20), ba=(10, 20),
                        face="normal", tilt=10)),
        ("GetUp2", pose(hip=(0, 0.36), lean=30, fl=(50, 90, 0), bl=(-10, 60, 10), fa=(40, 30), ba=(30, 30),
                        face="effort", tilt=5)),
        ("GetUp3", pose(hip=(0, 0.48), lean=8, fl=(10, 10, 0), bl=(-10, 10, 0), fa=(120, 20), ba=(100, 20),
                        face="happy", tilt=-5)),
        ("Hurt0", pose(hip=(-0.04, 0.47), lean=-18, fl=(25, 30, 0), bl=(-15, 20, 0), fa=(140, 40), ba=(160, 30),
                       face="hurt", tilt=-18)),
        ("Hurt1", pose(hip=(-0.02, 0.48), lean=-8, fl=(20, 20, 0), bl=(-12, 15, 0), fa=(110, 30), ba=(130, 30),
                       face="hurt", tilt=-8)),
    ]
    grounded = ("Jump0", "Land0", "Balance", "Dive0", "Idle", "Pull", "IdleHolding", "GetUp2", "GetUp3", "Hurt")
    for name, p in out:
        if name.startswith(grounded) and not name.startswith("IdleHolding" if False else "\0"):
            p["ground"] = True
    return out


def weapon():
    """A bone club held by the hand; pivot at the grip."""
    pic = Pic(200, 120, PPU, 30, 60)
    ctx = pic.ctx
    knob = lambda x, y: circle(x, y, 0.05)
    shape = lambda ctx: (capsule((0.0, 0.0), (0.62, 0.0), 0.04)(ctx), knob(-0.02, 0.04)(ctx), knob(-0.02, -0.04)(ctx),
                         knob(0.66, 0.045)(ctx), knob(0.66, -0.045)(ctx))
    part(ctx, shape, "#efe6cf", "#cbbd9c", 0.02, OW)
    return pic
