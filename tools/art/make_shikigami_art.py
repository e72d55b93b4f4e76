#!/usr/bin/python3
"""Draws the shikigami of tools/art/shikigami.py and writes what the engine loads:

  Assets/Sprites/Bosses/Shikigami*               (PNG + pivot JSON)
  Assets/Animations/Clips/Bosses/Shikigami*      (clips)
  Assets/Animations/Controllers/Shikigami.json   (one layer; every state is played by name)

The shikigami's template: the animated object holds `Body` (its renderer; the dive lowers it), the
sweeps `Body/SweepHigh` and `Body/SweepLow` drawn over a strike, and the strike areas `HitHigh` and
`HitLow` (contact damage) that a strike switches on for its blow only. Every strike shows its wind-up
for half a second first: the sleeve thrown up high for a blow above the ground (stay down), crouched
low for a sweep along the ground (jump). Casts light the seal and the sleeve before the charm leaves.

Renders with cairo (Debian's python3-cairo, through /usr/bin/python3); the outputs are committed.

Usage: tools/art/make_shikigami_art.py
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import shikigami  # noqa: E402
from make_stage_art import evenly, frames_clip, write_art  # noqa: E402

# How far the dive lowers the body (units), and the strike's times: the wind-up, the blow, the end.
DIVE_DEPTH = 1.6
WIND_UP = 0.5
BLOW = 0.16
STRIKE_LENGTH = 0.9
# The cast states light up for this long before the charm leaves (the phases' castFrameTime).
CAST_FRAME = 0.3


def pic(name):
    return "Bosses/Shikigami" + name


def body_clip(frames, times, length, loop=False, extra=()):
    return frames_clip([pic(f) for f in frames], times, length, loop, "Body", extra_curves=list(extra))


def at_height(y):
    return {"path": "Body", "property": "localPosition.y", "keys": [[0, y]]}


def switch(path, on, off):
    return {"path": path, "property": "active", "keys": [[0, False], [round(on, 4), True], [round(off, 4), False]]}


def strike(high, flip):
    raise_, hit = ("HitUpRaise", "HitUpStrike") if high else ("HitDownRaise", "HitDownStrike")
    sweep = "Body/SweepHigh" if high else "Body/SweepLow"
    area = "HitHigh" if high else "HitLow"
    extra = [at_height(0), switch(sweep, WIND_UP, WIND_UP + BLOW + 0.08), switch(area, WIND_UP, WIND_UP + BLOW),
             # The right sleeve's blow comes round the other way.
             {"path": sweep, "property": "localScale.y", "keys": [[0, -1 if flip else 1]]}]
    return body_clip([raise_, hit, "Idle0"], [0, WIND_UP, WIND_UP + 0.3], STRIKE_LENGTH, extra=extra)


def animations():
    idle = ["Idle%d" % i for i in range(4)]
    clips = {
        "Idle": body_clip(idle, evenly(idle, 1.2), 1.2, True, [at_height(0)]),
        "Howl": body_clip(["Howl", "Idle0"], [0, 0.9], 1.0, extra=[at_height(0)]),
        # Down to hover over the ground, stay there through the two casts, and back up.
        "Descend": body_clip(["Sunk"], [0], 0.5, extra=[
            {"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, -DIVE_DEPTH]]}]),
        "Low": body_clip(["Sunk"], [0], 1.0, True, [at_height(-DIVE_DEPTH)]),
        "Ascend": body_clip(["Sunk", "Idle0"], [0, 0.4], 0.5, extra=[
            {"path": "Body", "property": "localPosition.y", "keys": [[0, -DIVE_DEPTH], [0.5, 0]]}]),
        "Shoot": body_clip(["Shoot", "Idle0"], [0, CAST_FRAME + 0.15], 0.6, extra=[at_height(0)]),
        "CastUp": body_clip(["CastUp", "Idle0"], [0, CAST_FRAME + 0.2], 0.7, extra=[at_height(0)]),
        "CastDown": body_clip(["CastDown", "Idle0"], [0, CAST_FRAME + 0.2], 0.7, extra=[at_height(0)]),
        "CastPlus": body_clip(["CastPlus", "Idle0"], [0, CAST_FRAME + 0.3], 0.8, extra=[at_height(0)]),
        "HitLeft": strike(True, False),
        "HitRight": strike(True, True),
        "UnderHitLeft": strike(False, False),
        "UnderHitRight": strike(False, True),
    }
    states = {"Idle": "Idle", "Howl": "Howl", "Descend": "Descend", "Low": "Low", "Ascend": "Ascend",
              "Shoot": "Shoot", "CastUp": "CastUp", "CastDown": "CastDown", "CastPlus": "CastPlus",
              "Hit-Left": "HitLeft", "Hit-Right": "HitRight", "UnderHit-Left": "UnderHitLeft",
              "UnderHit-Right": "UnderHitRight"}
    back = [s for s in states if s not in ("Idle", "Low", "Descend")]
    controller = {"layers": [{
        "name": "Body", "default": "Idle",
        "states": [{"name": s, "clip": pic(c)} for s, c in states.items()],
        "transitions": [{"from": "Descend", "to": "Low", "onEnd": True}] +
                       [{"from": s, "to": "Idle", "onEnd": True} for s in back]}]}
    return [(pic(name), clip) for name, clip in clips.items()], [("Shikigami", controller)]


def projectile_clips():
    out = [("Bosses/ShikigamiCharm", frames_clip([pic("Charm0"), pic("Charm1")], [0, 0.1], 0.2, True)),
           ("Bosses/ShikigamiCross", frames_clip([pic("Cross0"), pic("Cross1")], [0, 0.08], 0.16, True))]
    # The flame: its glyph warns for 0.6 s, then it bursts up, burns and is gone; its damage area is on
    # only while it stands.
    flame = frames_clip([pic("Flame0"), pic("Flame1"), pic("Flame2"), pic("Flame1")], [0, 0.6, 0.68, 1.05], 1.2,
                        False, events=[{"time": 1.2, "method": "Event_Destroy"}])
    flame["curves"].append({"property": "BoxCollider2D.enabled", "keys": [[0, False], [0.62, True], [1.1, False]]})
    out.append(("Bosses/ShikigamiFlame", flame))
    return out


def main():
    clips, controllers = animations()
    write_art(shikigami.everything(), clips + projectile_clips(), controllers)


if __name__ == "__main__":
    main()
