#!/usr/bin/python3
"""Draws the pea raider of tools/art/raider.py and writes what the engine loads:

  Assets/Sprites/Bosses/Raider*                    (PNG + pivot JSON)
  Assets/Animations/Clips/Bosses/Raider*           (clips)
  Assets/Animations/Controllers/PeaRaider.json, StoryPeaRaider.json

The raider's template: the animated object holds `Body` (the body's renderer), `Body/Arm` (the sword arm,
turned about its shoulder by the second layer), `Body/Arm/Trail` (the sweep of a slash) and `Body/Ring`
(the summoning ring on the ground). Layer 0 moves the body, layer 1 the sword arm.

Renders with cairo (Debian's python3-cairo, through /usr/bin/python3); the outputs are committed.

Usage: tools/art/make_raider_art.py
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import raider  # noqa: E402
from make_stage_art import evenly, frames_clip, write_art  # noqa: E402


def body_clip(frames, times, length, loop, arm_keys=None, trail=None, events=()):
    """The body's pictures with the sword arm kept on the shoulder of each; `arm_keys` turn the arm
    (degrees, counter-clockwise), `trail` is (on, off) of the slash's sweep."""
    clip = frames_clip(["Bosses/" + f for f in frames], times, length, loop, "Body", events)
    xs = [[round(t, 4), raider.shoulder(**raider.POSES[f])[0]] for t, f in zip(times, frames)]
    ys = [[round(t, 4), raider.shoulder(**raider.POSES[f])[1]] for t, f in zip(times, frames)]
    clip["curves"].append({"path": "Body/Arm", "property": "localPosition.x", "stepped": True, "keys": xs})
    clip["curves"].append({"path": "Body/Arm", "property": "localPosition.y", "stepped": True, "keys": ys})
    if arm_keys:
        clip["curves"].append(arm_curve(arm_keys))
    if trail:
        clip["curves"].append(trail_curve(*trail))
    return clip


def arm_curve(keys):
    return {"path": "Body/Arm", "property": "localEulerAngles.z", "keys": [[round(t, 4), a] for t, a in keys]}


def trail_curve(on, off):
    return {"path": "Body/Arm/Trail", "property": "active", "keys": [[0, False], [on, True], [off, False]]}


def arm_clip(length, keys, trail=None, ring=None, loop=False):
    clip = {"length": length, "loop": loop, "curves": [arm_curve(keys)]}
    if trail:
        clip["curves"].append(trail_curve(*trail))
    if ring:
        on, off = ring
        frames = ["Bosses/RaiderRing%d" % i for i in range(3)]
        step = (off - on) / 3
        clip["curves"].append({"path": "Body/Ring", "property": "active", "keys": [[0, False], [on, True], [off, False]]})
        clip["curves"].append({"path": "Body/Ring", "property": "SpriteRenderer.sprite",
                               "keys": [[round(on + step * i, 4), f] for i, f in enumerate(frames)]})
    return clip


def animations():
    clips = {}
    run = ["RaiderRun%d" % i for i in range(4)]
    clips["Run"] = body_clip(run, evenly(run, 0.4), 0.4, True)
    clips["Idle"] = body_clip(["RaiderIdle0", "RaiderIdle1"], [0, 0.4], 0.8, True)
    # The leap of the entrance and of the jump slash: up at once, down on its anchor height at 0.7 s.
    clips["JumpAndDrop"] = body_clip(["RaiderJump", "RaiderLand"], [0, 0.62], 0.8, False)
    # The body's lunge of a slash (also what the entrance's cut of a deserter shows).
    clips["Lunge"] = body_clip(["RaiderLunge", "RaiderRun0"], [0, 0.35], 0.45, False,
                               arm_keys=[(0, 150), (0.08, -80), (0.3, -40), (0.45, 0)], trail=(0.04, 0.22))
    # The sword arm: a slash is thrown back, then cut down in front; the wave leaves with the cut.
    clips["ArmSlash"] = arm_clip(0.5, [(0, 150), (0.07, -80), (0.32, -40), (0.5, 0)], trail=(0.02, 0.2))
    # Four wild swings as it runs in (the story chase's opening).
    swings = []
    for k in range(4):
        swings += [(0.4 * k, 150), (0.4 * k + 0.15, -80)]
    clips["ArmCrazySlash"] = arm_clip(1.6, swings + [(1.6, 0)], trail=(0.05, 1.5))
    # The summoning call: the sword raised high, the ring opening on the ground before it.
    clips["ArmSummon"] = arm_clip(0.9, [(0, 0), (0.15, -150), (0.7, -150), (0.9, 0)], ring=(0.1, 0.85))
    # The story chase's leap: the sword held high, then cut down as it lands.
    clips["DownwardSlash"] = body_clip(["RaiderJump", "RaiderLunge", "RaiderLand"], [0, 0.5, 0.64], 0.8, False,
                                       arm_keys=[(0, 150), (0.48, 150), (0.6, -90), (0.8, -40)], trail=(0.52, 0.7))
    out = [("Bosses/Raider" + name, clip) for name, clip in clips.items()]

    def c(name):
        return "Bosses/Raider" + name

    arm_layer = lambda states: {  # noqa: E731
        "name": "Arm", "default": "None",
        "states": [{"name": "None"}] + [{"name": s, "clip": c(k)} for s, k in states],
        "transitions": [{"from": s, "to": "None", "onEnd": True} for s, _ in states]}
    arena = {"layers": [
        {"name": "Body", "default": "Run",
         "states": [{"name": "Run", "clip": c("Run")}, {"name": "Idle", "clip": c("Idle")},
                    {"name": "JumpAndDrop", "clip": c("JumpAndDrop")}, {"name": "Slash", "clip": c("Lunge")}],
         "transitions": [{"from": "JumpAndDrop", "to": "Run", "onEnd": True},
                         {"from": "Slash", "to": "Run", "onEnd": True}]},
        arm_layer([("Slash", "ArmSlash"), ("Summon", "ArmSummon")])]}
    story = {"layers": [
        {"name": "Body", "default": "Idle",
         "states": [{"name": "Idle", "clip": c("Idle")}, {"name": "Run", "clip": c("Run")},
                    {"name": "DownwardSlash", "clip": c("DownwardSlash")}],
         "transitions": [{"from": "DownwardSlash", "to": "Idle", "onEnd": True}]},
        arm_layer([("CrazySlash", "ArmCrazySlash"), ("Summon", "ArmSummon")])]}
    return out, [("PeaRaider", arena), ("StoryPeaRaider", story)]


def main():
    clips, controllers = animations()
    write_art(raider.everything(), clips, controllers)


if __name__ == "__main__":
    main()
