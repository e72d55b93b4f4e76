#!/usr/bin/python3
"""Draws the playable stage's art and writes everything the engine loads for it:

  Assets/Sprites/Hero, Terrain, Pickups, Plants, Effects, Backgrounds/Graveyard   (PNG + pivot JSON)
  Assets/Animations/Clips/...                                                   (frame clips)
  Assets/Animations/Controllers/Zombie.json, Coin.json, PeaShooter.json, ...    (animators)
  docs/art/contact-sheet.png                                                    (review picture only)

The drawings are code (tools/art/hero.py, tools/art/stage.py) rendered with cairo: Debian's
python3-cairo, used through /usr/bin/python3. The outputs are committed, so building the game never
needs this tool; run it again after changing a drawing.

Usage: tools/art/make_stage_art.py [--sheet-only]
"""
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # no cache folders in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import cairo  # noqa: E402

import behaviours  # noqa: E402
import hero  # noqa: E402
import stage  # noqa: E402
from artlib import SpriteWriter, mirrored  # noqa: E402

CLIPS = os.path.join(ROOT, "Assets", "Animations", "Clips")
CONTROLLERS = os.path.join(ROOT, "Assets", "Animations", "Controllers")


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False)
    with open(path, "w") as f:
        f.write(text + "\n")


def frames_clip(sprites, times, length, loop, path=None, events=(), extra_curves=()):
    """A clip that shows `sprites` at `times` on the renderer at `path`."""
    curve = {"property": "SpriteRenderer.sprite", "keys": [[round(t, 4), s] for t, s in zip(times, sprites)]}
    if path:
        curve = {"path": path, **curve}
    clip = {"length": round(length, 4), "loop": loop, "curves": [curve] + list(extra_curves)}
    if events:
        clip["events"] = [dict(e) for e in events]
    return clip


def write_art(pieces, clips, controllers=()):
    """Saves the (sprite name, Pic, save options) pieces and writes the (name, data) clips and
    controllers; prints what was written. The smaller art tools are this over their own drawings."""
    writer = SpriteWriter(ROOT)
    for name, pic, options in pieces:
        writer.save(name, pic, **options)
    for name, clip in clips:
        write_json(os.path.join(CLIPS, name + ".json"), clip)
    for name, controller in controllers:
        write_json(os.path.join(CONTROLLERS, name + ".json"), controller)
    print("%d sprites, %d clips, %d controllers" % (len(writer.written), len(clips), len(controllers)))


def gate_animation(prefix, controller):
    """A bounce gate's spring clip on its frames `prefix`Squash, Spring and Idle, and the controller that
    plays it once from rest: ((clip name, clip), (controller name, controller))."""
    clip = prefix + "Spring"
    return ((clip, frames_clip([prefix + "Squash", prefix + "Spring", prefix + "Idle"], [0, 0.08, 0.22], 0.3, False)),
            (controller, {"layers": [{"name": "Base", "default": "Idle", "states": [
                {"name": "Idle"}, {"name": "Spring", "clip": clip}],
                "transitions": [{"from": "Spring", "to": "Idle", "onEnd": True}]}]}))


def evenly(names, length):
    return [length * i / len(names) for i in range(len(names))]


def seq(prefix, n):
    return ["%s%d" % (prefix, i) for i in range(n)]


# --- The hero --------------------------------------------------------------------------------------------

def hero_clips():
    """Every hero state: (state name, clip name, clip). Frames play on the child "Body"."""
    def start(move):
        return {"time": 0, "method": "Event_OnStart_" + move}

    out = []

    def add(state, sprites, times, length, loop, events=()):
        out.append((state, "Hero/" + state, frames_clip(sprites, times, length, loop, "Body", events)))

    run = seq("Hero/Run", 8)
    # Dust at each foot's contact with the ground.
    add("Run", run, evenly(run, 0.5), 0.5, True,
        [start("Run"), {"time": 0.0625, "method": "Event_SpawnRunDust"}, {"time": 0.3125, "method": "Event_SpawnRunDust"}])
    slope = seq("Hero/RunSlope", 8)
    add("RunSlope", slope, evenly(slope, 0.5), 0.5, True,
        [start("Run"), {"time": 0.0625, "method": "Event_SpawnRunDust"}, {"time": 0.3125, "method": "Event_SpawnRunDust"}])
    under = seq("Hero/RunDown", 6)
    add("RunDown", under, evenly(under, 0.5), 0.5, True,
        [start("RunDown"), {"time": 0.0833, "method": "Event_SpawnDownRunDust"},
         {"time": 0.3333, "method": "Event_SpawnDownRunDust"}])
    add("Jump", ["Hero/Jump0", "Hero/Jump1", "Hero/Jump2", "Hero/Fall0", "Hero/Fall1"], [0, 0.08, 0.22, 0.42, 0.56],
        0.7, False, [start("Jump")])
    flip = seq("Hero/Flip", 6) + ["Hero/Fall0", "Hero/Fall1"]
    add("Flip", flip, [0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.32, 0.46], 0.6, False, [start("Flip")])
    add("Drop", seq("Hero/Drop", 2), [0, 0.08], 0.16, True, [start("Drop")])
    add("Balance", seq("Hero/Balance", 3), [0, 0.15, 0.3], 0.45, True, [start("Balance")])
    add("Dive", seq("Hero/Dive", 3), [0, 0.06, 0.14], 0.5, False, [start("Dive")])
    add("Slide", seq("Hero/Slide", 2), [0, 0.1], 0.2, True, [start("Slide")])
    add("FlipDown", seq("Hero/FlipDown", 5), [0, 0.05, 0.1, 0.15, 0.2], 0.25, False, [start("FlipDown")])
    add("FlipUp", seq("Hero/FlipUp", 5), [0, 0.05, 0.1, 0.15, 0.2], 0.25, False, [start("FlipUp")])
    add("Bounce", seq("Hero/Bounce", 3), [0, 0.08, 0.2], 0.5, False, [start("Bounce")])
    roll = seq("Hero/Roll", 6)
    add("Roll", roll, evenly(roll, 0.36), 0.36, True, [start("Roll")])
    idle = seq("Hero/Idle", 4)
    add("Idle", idle, evenly(idle, 0.8), 0.8, True, [start("Idle")])
    add("Ride", seq("Hero/Ride", 2), [0, 0.2], 0.4, True, [start("Ride")])
    add("Death", seq("Hero/Death", 5), [0, 0.1, 0.2, 0.32, 0.46], 0.6, False, [start("Death")])
    pull = seq("Hero/Pull", 4)
    add("Pull", pull, evenly(pull, 0.6), 0.6, True, [start("Pull")])
    holding = seq("Hero/IdleHolding", 4)
    add("IdleHolding", holding, evenly(holding, 0.8), 0.8, True, [start("IdleHolding")])
    add("GetUp", seq("Hero/GetUp", 4), [0, 0.15, 0.3, 0.45], 0.6, False, [start("GetUp")])
    return out


def hero_attack_clips():
    hurt = frames_clip(["Hero/Hurt0", "Hero/Hurt1"], [0, 0.12], 0.3, False, "Body")
    # The weapon child swings through a throw and settles back in the hand.
    cast = {"length": 0.3, "loop": False, "curves": [
        {"path": "Body/Weapon", "property": "localEulerAngles.z", "keys": [[0, 0], [0.08, 70], [0.16, -50], [0.3, 0]]},
        {"path": "Body/Weapon", "property": "localScale.x", "keys": [[0, 1], [0.16, 1.25], [0.3, 1]]},
        {"path": "Body/Weapon", "property": "localScale.y", "keys": [[0, 1], [0.16, 1.25], [0.3, 1]]}]}
    return [("Hurt", "Hero/Hurt", hurt), ("Cast", "Hero/Cast", cast)]


def zombie_controller(states, attack):
    names = [s for s, _, _ in states]
    layer0 = {
        "name": "Body",
        "default": "Run",
        "states": [{"name": s, "clip": c} for s, c, _ in states],
        "transitions": [
            # Off the top of a rope to its underside and back: the game relies on these two.
            {"from": "FlipDown", "to": "RunDown", "onEnd": True},
            {"from": "FlipUp", "to": "Run", "onEnd": True},
            # A dive is one pass of its clip; then the hero runs on as it would land there.
            {"from": "Dive", "to": "Slide", "onEnd": True, "when": {"OnDownSlope": True}},
            {"from": "Dive", "to": "Run", "onEnd": True},
            # Down a slope the run leans back; its start event still reports Run.
            {"from": "Run", "to": "RunSlope", "when": {"OnDownSlope": True}},
            {"from": "RunSlope", "to": "Run", "when": {"OnDownSlope": False}},
            {"from": "GetUp", "to": "Idle", "onEnd": True},
        ],
    }
    assert "RunDown" in names
    layer1 = {
        "name": "Attack",
        "default": "None",
        "states": [{"name": "None"}] + [{"name": s, "clip": c} for s, c, _ in attack],
        "transitions": [{"from": s, "to": "None", "onEnd": True} for s, _, _ in attack],
    }
    return {"parameters": {"OnDownSlope": False}, "layers": [layer0, layer1]}


# --- Everything else -------------------------------------------------------------------------------------

def prop_animations():
    """(clip name, clip) and (controller name, controller) of the stage's props and enemies."""
    clips, controllers = [], []

    coin = seq("Pickups/Coin", 6)
    # Six frames make half a turn; the far face looks like the near one, so they loop into a spin.
    clips.append(("Pickups/CoinSpin", frames_clip(coin, evenly(coin, 0.6), 0.6, True)))
    controllers.append(("Coin", {"layers": [{"name": "Base", "states": [{"name": "Spin", "clip": "Pickups/CoinSpin"}]}]}))

    pulse = {"length": 1.0, "loop": True, "curves": [
        {"path": "Glow", "property": "localScale.x", "keys": [[0, 0.9], [0.5, 1.12], [1.0, 0.9]]},
        {"path": "Glow", "property": "localScale.y", "keys": [[0, 0.9], [0.5, 1.12], [1.0, 0.9]]},
        {"path": "Glow", "property": "SpriteRenderer.color", "keys": [[0, [1, 1, 1, 0.55]], [0.5, [1, 1, 1, 0.95]],
                                                                      [1.0, [1, 1, 1, 0.55]]]},
        {"path": "Icon", "property": "localPosition.y", "keys": [[0, 0], [0.5, 0.06], [1.0, 0]]}]}
    clips.append(("Pickups/OrbPulse", pulse))
    controllers.append(("Orb", {"layers": [{"name": "Base", "states": [{"name": "Pulse", "clip": "Pickups/OrbPulse"}]}]}))

    idle = seq("Plants/PeaShooterIdle", 4)
    shoot = seq("Plants/PeaShooterShoot", 4)
    death = seq("Plants/PeaShooterDeath", 3)
    clips.append(("Plants/PeaShooterIdle", frames_clip(idle, evenly(idle, 0.8), 0.8, True)))
    # The pea leaves at the puff frame.
    clips.append(("Plants/PeaShooterShoot", frames_clip(shoot, [0, 0.15, 0.22, 0.34], 0.5, True,
                                                        events=[{"time": 0.16, "method": "Event_Shoot"}])))
    clips.append(("Plants/PeaShooterDeath", frames_clip(death, [0, 0.1, 0.2], 0.4, False)))
    # While its shooter says "Shoot": a slow breath (2 s), one pea, and again.
    controllers.append(("PeaShooter", {
        "parameters": {"Shoot": False},
        "layers": [{"name": "Base", "default": "Idle", "states": [
            {"name": "Idle", "clip": "Plants/PeaShooterIdle", "speed": 0.4},
            {"name": "Shoot", "clip": "Plants/PeaShooterShoot"},
            {"name": "Death", "clip": "Plants/PeaShooterDeath"}],
            "transitions": [
                {"from": "Idle", "to": "Shoot", "onEnd": True, "when": {"Shoot": True}},
                {"from": "Shoot", "to": "Idle", "onEnd": True}]}]}))

    idle = seq("Plants/BiterIdle", 4)
    bite = seq("Plants/BiterBite", 5)
    death = seq("Plants/BiterDeath", 3)
    # Breathes for a while, then snaps, again and again.
    clips.append(("Plants/BiterIdle", frames_clip(idle * 3, evenly(idle * 3, 1.5), 1.5, False)))
    clips.append(("Plants/BiterBite", frames_clip(bite, [0, 0.12, 0.2, 0.3, 0.42], 0.55, False)))
    clips.append(("Plants/BiterDeath", frames_clip(death, [0, 0.1, 0.2], 0.4, False)))
    controllers.append(("Biter", {
        "layers": [{"name": "Base", "default": "Idle", "states": [
            {"name": "Idle", "clip": "Plants/BiterIdle"},
            {"name": "Bite", "clip": "Plants/BiterBite"},
            {"name": "Death", "clip": "Plants/BiterDeath"}],
            "transitions": [
                {"from": "Idle", "to": "Bite", "onEnd": True},
                {"from": "Bite", "to": "Idle", "onEnd": True}]}]}))

    # One-shot effects hide their renderer at the end; the effect object is removed by its own lifetime.
    def effect(name, frames, length):
        c = frames_clip(frames, evenly(frames, length), length, False)
        c["curves"].append({"property": "SpriteRenderer.enabled", "keys": [[0, True], [length, False]]})
        clips.append((name, c))

    effect("Effects/Dust", seq("Effects/Dust", 6), 0.36)
    effect("Effects/Sparkle", seq("Effects/Sparkle", 4), 0.28)
    effect("Effects/Hit", seq("Effects/Hit", 4), 0.24)
    effect("Plants/PeaSplat", seq("Plants/PeaSplat", 3), 0.2)

    flag = seq("Terrain/EndFlag", 4)
    clips.append(("Terrain/EndFlagWave", frames_clip(flag, evenly(flag, 0.6), 0.6, True)))
    clip, controller = gate_animation("Terrain/BounceGate", "BounceGate")
    clips.append(clip)
    controllers.append(controller)
    return clips, controllers


# --- Enemies, props and items that run on their own behaviours (tools/art/behaviours.py) ---------------

def behaviour_animations():
    clips, controllers = [], []

    def spitter(name, shoot_times, event_time, idle_speed):
        """A plant whose shooter raises "Shoot": a slow breath, then one shot, again and again."""
        idle, shoot, death = seq("Plants/%sIdle" % name, 4), seq("Plants/%sShoot" % name, 4), seq(
            "Plants/%sDeath" % name, 3)
        clips.append(("Plants/%sIdle" % name, frames_clip(idle, evenly(idle, 0.8), 0.8, True)))
        clips.append(("Plants/%sShoot" % name, frames_clip(shoot, shoot_times, 0.5, True,
                                                          events=[{"time": event_time, "method": "Event_Shoot"}])))
        clips.append(("Plants/%sDeath" % name, frames_clip(death, [0, 0.1, 0.2], 0.4, False)))
        controllers.append((name, {
            "parameters": {"Shoot": False},
            "layers": [{"name": "Base", "default": "Idle", "states": [
                {"name": "Idle", "clip": "Plants/%sIdle" % name, "speed": idle_speed},
                {"name": "Shoot", "clip": "Plants/%sShoot" % name},
                {"name": "Death", "clip": "Plants/%sDeath" % name}],
                "transitions": [
                    {"from": "Idle", "to": "Shoot", "onEnd": True, "when": {"Shoot": True}},
                    {"from": "Shoot", "to": "Idle", "onEnd": True}]}]}))

    # The fan leaves when the mouth flares widest; the seed when the arm is thrown.
    spitter("Spreader", [0, 0.12, 0.2, 0.34], 0.13, 0.4)
    spitter("Lobber", [0, 0.14, 0.24, 0.38], 0.25, 0.5)

    # The watcher breathes and glares by itself; its shots come from its own searching, not its clips.
    idle, glare, death = seq("Plants/WatcherIdle", 4), seq("Plants/WatcherGlare", 4), seq("Plants/WatcherDeath", 3)
    clips.append(("Plants/WatcherIdle", frames_clip(idle * 2, evenly(idle * 2, 1.6), 1.6, False)))
    clips.append(("Plants/WatcherGlare", frames_clip(glare, evenly(glare, 0.5), 0.5, False)))
    clips.append(("Plants/WatcherDeath", frames_clip(death, [0, 0.1, 0.2], 0.4, False)))
    controllers.append(("Watcher", {"layers": [{"name": "Base", "default": "Idle", "states": [
        {"name": "Idle", "clip": "Plants/WatcherIdle"},
        {"name": "Glare", "clip": "Plants/WatcherGlare"},
        {"name": "Death", "clip": "Plants/WatcherDeath"}],
        "transitions": [{"from": "Idle", "to": "Glare", "onEnd": True},
                        {"from": "Glare", "to": "Idle", "onEnd": True}]}]}))

    # The rolling head sleeps, wakes (and starts its roll as the eye opens fully), then rolls: its body
    # spins by its own rotator, which the rolling clip switches on.
    sleep, wake = seq("Props/HeadSleep", 2), seq("Props/HeadWake", 3)
    clips.append(("Props/HeadSleep", frames_clip(sleep * 2, evenly(sleep * 2, 1.5), 1.5, False, "Body")))
    clips.append(("Props/HeadWake", frames_clip(wake, [0, 0.2, 0.4], 0.6, False, "Body",
                                                events=[{"time": 0.6, "method": "Event_StartRoll"}])))
    roll = frames_clip(["Props/HeadWake2"], [0], 0.5, True, "Body")
    roll["curves"].append({"path": "Body", "property": "RotateController.enabled", "keys": [[0, True]]})
    clips.append(("Props/HeadRoll", roll))
    controllers.append(("DaveHead", {"layers": [{"name": "Base", "default": "Sleep", "states": [
        {"name": "Sleep", "clip": "Props/HeadSleep"},
        {"name": "Wake", "clip": "Props/HeadWake"},
        {"name": "Roll", "clip": "Props/HeadRoll"}],
        "transitions": [{"from": "Sleep", "to": "Wake", "onEnd": True},
                        {"from": "Wake", "to": "Roll", "onEnd": True}]}]}))

    def loop(name, frames, length):
        clips.append((name, frames_clip(frames, evenly(frames, length), length, True)))

    loop("Props/SkullGlow", seq("Props/Skull", 4), 1.2)
    loop("Props/PumpkinWobble", ["Props/Pumpkin0", "Props/Pumpkin2", "Props/Pumpkin0", "Props/Pumpkin1"], 0.8)
    loop("Pickups/AttackBallPulse", seq("Pickups/AttackBall", 4), 0.6)
    loop("Pickups/LampFlicker", seq("Pickups/Lamp", 4), 0.9)
    blast = frames_clip(seq("Effects/Blast", 5), evenly(seq("Effects/Blast", 5), 0.4), 0.4, False)
    blast["curves"].append({"property": "SpriteRenderer.enabled", "keys": [[0, True], [0.4, False]]})
    clips.append(("Effects/Blast", blast))
    return clips, controllers


# --- Review picture --------------------------------------------------------------------------------------

def contact_sheet(written, path):
    cell, label = 132, 14
    cols = 12
    groups = {}
    for name, png, info in written:
        folder = name.rsplit("/", 1)[0]
        groups.setdefault(folder, []).append((name, png, info))
    rows = sum((len(v) + cols - 1) // cols for v in groups.values())
    height = rows * (cell + label) + len(groups) * 26 + 10
    out = cairo.ImageSurface(cairo.FORMAT_RGB24, cols * cell, height)
    c = cairo.Context(out)
    c.set_source_rgb(0.16, 0.13, 0.21)
    c.paint()
    c.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    y = 6
    for folder, items in groups.items():
        c.set_source_rgb(0.93, 0.9, 0.82)
        c.set_font_size(15)
        c.move_to(6, y + 17)
        note = "  (shown as in the game: the sprites face left)" if folder == "Hero" else ""
        c.show_text(folder + note)
        y += 26
        for i, (name, png, info) in enumerate(items):
            x0, y0 = (i % cols) * cell, y + (i // cols) * (cell + label)
            # Checks behind each sprite show its transparent parts.
            for cy in range(0, cell, 12):
                for cx in range(0, cell, 12):
                    v = 0.42 if (cx // 12 + cy // 12) % 2 else 0.36
                    c.set_source_rgb(v, v * 0.95, v * 1.08)
                    c.rectangle(x0 + cx + 1, y0 + cy, 12, 12)
                    c.fill()
            s = cairo.ImageSurface.create_from_png(png)
            if folder == "Hero":
                s = mirrored(s)
            w, h = s.get_width(), s.get_height()
            k = min((cell - 8) / w, (cell - 8) / h, 1.0)
            c.save()
            c.rectangle(x0 + 1, y0, cell - 2, cell)
            c.clip()
            c.translate(x0 + (cell - w * k) / 2, y0 + (cell - h * k) / 2)
            c.scale(k, k)
            c.set_source_surface(s, 0, 0)
            c.paint()
            c.restore()
            # Pivot mark.
            px = x0 + (cell - w * k) / 2 + (1 - info["pivot"][0] if folder == "Hero" else info["pivot"][0]) * w * k
            py = y0 + (cell - h * k) / 2 + (1 - info["pivot"][1]) * h * k
            c.set_source_rgb(1, 0.3, 0.3)
            c.arc(px, py, 2.5, 0, 6.3)
            c.fill()
            c.set_source_rgb(0.85, 0.82, 0.75)
            c.set_font_size(10)
            c.move_to(x0 + 3, y0 + cell + 10)
            c.show_text(name.rsplit("/", 1)[1])
        y += ((len(items) + cols - 1) // cols) * (cell + label)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out.write_to_png(path)


def stage_mock(path):
    """A made-up stretch of stage drawn from the saved sprites the way the game places them (pivots,
    tiling, slopes, sorting), at 54 pixels per unit: for checking that the pieces fit together."""
    scale = 54.0
    w, h = 16 * 54, 10 * 54
    out = cairo.ImageSurface(cairo.FORMAT_RGB24, w, h)
    c = cairo.Context(out)
    c.translate(0, h - 2.3 * scale)  # world (0, 0) a little above the bottom
    c.scale(scale, -scale)
    cache = {}

    def sprite(name):
        if name not in cache:
            png = os.path.join(ROOT, "Assets", "Sprites", name + ".png")
            with open(png[:-4] + ".json") as f:
                info = json.load(f)
            cache[name] = (cairo.ImageSurface.create_from_png(png), info)
        return cache[name]

    def draw(name, x, y, angle=0.0, sx=1.0, sy=1.0, tile_to=None, alpha=1.0):
        s, info = sprite(name)
        ppu = info["pixelsPerUnit"]
        sw, sh = s.get_width() / ppu, s.get_height() / ppu
        c.save()
        c.translate(x, y)
        c.rotate(math.radians(angle))
        c.scale(sx, sy)
        px, py = info["pivot"]
        count = 1 if tile_to is None else int(math.ceil(tile_to / sw - 1e-4))
        full = sw * count if tile_to is None else tile_to
        c.rectangle(-px * full, -py * sh, full, sh)
        c.clip()
        for i in range(count):
            c.save()
            c.translate(-px * full + i * sw, -py * sh + sh)
            c.scale(1 / ppu, -1 / ppu)
            c.set_source_surface(s, 0, 0)
            c.get_source().set_extend(cairo.EXTEND_PAD)  # as the atlas repeats each picture's edge
            c.paint_with_alpha(alpha)
            c.restore()
        c.restore()

    # Background layers, back to front.
    draw("Backgrounds/Graveyard/Sky", 8, -2.3, sx=16 / (16 / 64.0), sy=10 / 6.0)
    draw("Backgrounds/Graveyard/Moon", 12.5, 5.6)
    draw("Backgrounds/Graveyard/FarHills", -3, -2.3, tile_to=24)
    draw("Backgrounds/Graveyard/Graves", -5, -2.3, tile_to=26)
    # Lands: a flat run, a slope down, a flat stretch; body under the strip, caps on the open ends.
    lands = [(-0.5, 1.0, 0.0, 5.0), (4.5, 1.0, -14.0, 3.6), (8.0, 0.13, 0.0, 8.5)]
    for x, y, a, length in lands:
        draw("Terrain/EarthBody", x, y, a, tile_to=length)
    for x, y, a, length in lands:
        draw("Terrain/GrassTop", x, y, a, tile_to=length)
    draw("Terrain/GrassCap", 4.5, 1.0)
    draw("Terrain/GrassCap", 8.0, 0.13)
    # A rope between two posts, a floating board, the end flag, a bounce gate.
    draw("Terrain/RopePost", 1.2, 3.6, 4)
    draw("Terrain/RopePost", 6.0, 3.6, -4)
    draw("Terrain/Rope", 1.2, 3.6, tile_to=4.8)
    draw("Terrain/RopeKnot", 1.2, 3.6)
    draw("Terrain/RopeKnot", 6.0, 3.6)
    draw("Terrain/Board", 9.2, 2.6, tile_to=None)
    draw("Terrain/BounceGateIdle", 12.2, 0.13)
    draw("Terrain/EndFlag1", 14.6, 0.13)
    for i in range(5):
        draw("Pickups/Coin%d" % (i % 6), 2.0 + i * 0.7, 1.9)
    draw("Pickups/OrbGlow", 9.9, 3.5, alpha=0.7)
    draw("Pickups/OrbShield", 9.9, 3.5)
    draw("Plants/PeaShooterIdle0", 6.9, 0.13 + 0.0)
    draw("Plants/BiterIdle0", 11.0, 0.13)
    draw("Plants/Pea", 6.0, 1.05)
    # The hero, mirrored by its body the way the game turns it: running, and hanging under the rope.
    draw("Hero/Run2", 0.9, 1.0, sx=-1)
    draw("Effects/Dust2", 0.3, 1.0)
    draw("Hero/RunDown1", 3.6, 3.6, sx=-1, sy=-1)
    draw("Hero/Flip2", 7.8, 2.4, sx=-1)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out.write_to_png(path)


def main(argv):
    writer = SpriteWriter(ROOT)
    for name, p in hero.frames():
        writer.save("Hero/" + name, hero.draw(p), mirror=True)
    writer.save("Hero/Weapon", hero.weapon(), mirror=True)
    for name, pic, options in stage.everything() + behaviours.everything():
        writer.save(name, pic, **options)

    states = hero_clips()
    attack = hero_attack_clips()
    for _, clip_name, clip in states + attack:
        write_json(os.path.join(CLIPS, clip_name + ".json"), clip)
    write_json(os.path.join(CONTROLLERS, "Zombie.json"), zombie_controller(states, attack))
    clips, controllers = prop_animations()
    more_clips, more_controllers = behaviour_animations()
    clips += more_clips
    controllers += more_controllers
    for name, clip in clips:
        write_json(os.path.join(CLIPS, name + ".json"), clip)
    for name, controller in controllers:
        write_json(os.path.join(CONTROLLERS, name + ".json"), controller)

    contact_sheet(writer.written, os.path.join(ROOT, "docs", "art", "contact-sheet.png"))
    stage_mock(os.path.join(ROOT, "docs", "art", "stage-mock.png"))
    total = sum(os.path.getsize(p) for _, p, _ in writer.written)
    print("%d sprites, %.0f KB of PNG; %d hero states, %d clips, %d controllers" % (
        len(writer.written), total / 1024, len(states), len(states) + len(attack) + len(clips), len(controllers) + 1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
