#!/usr/bin/env python3
"""Steers the hero through a stage by a plan and writes the key presses as a replay file.

A replay file starts with its plan, in comment lines the game skips:

    # stage: Stages/Meadow
    # plan: jump 16.5        press jump once the hero's x reaches 16.5
    # plan: jump 18.2        (a second press in the air is the extra jump)
    # plan: dive 75          press dive (on a rope: swing under it; on a board: jump off it)
    # plan: weapon 90        press the weapon skill; "ultimate 95": the ultimate skill (again while it
                             runs: its recast)
    # plan: confirm 322      once the hero reaches 322, where a panel stops the game, press the
                             panel's button (Confirm twice: the first shows the selection)
    # plan: jump 40 left     press jump once the hero, running left, is back at x = 40 or less
    # assist: on             play in assist mode (the stage at 0.8 of its speed), as the replay then does
    # outcome: {...}         written by this tool: the outcome line the replay ends with

    tools/stages/drive.py build/debug/Scripts/rotrunner tests/StageContent/Replays/Meadow.replay

runs the stage headless once per step of the plan, reads the hero's x from the trace, and puts each
press on the frame in which the hero first reaches that x (after the previous press). The events follow
the plan in the same file, so the replay can be played with `rotrunner --replay FILE`. The run is
deterministic: the same plan always gives the same frames.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

# An action's event kind and name, and the frames after the hero reaches the plan's x at which it is
# pressed.
KEYS = {"jump": ("key", "Space", (0,)), "dive": ("key", "LeftShift", (0,)),
        "weapon": ("key", "Q", (0,)), "ultimate": ("key", "A", (0,)),
        "confirm": ("button", "Confirm", (10, 14))}
FRAME = 1.0 / 60


def read_plan(path):
    stage, plan, header, assist = None, [], [], False
    for line in open(path, encoding="utf-8"):
        s = line.strip()
        if not s.startswith("#"):
            continue
        header.append(line.rstrip("\n"))
        body = s[1:].strip()
        if body.startswith("stage:"):
            stage = body[len("stage:"):].strip()
        elif body.startswith("assist:"):
            assist = body[len("assist:"):].strip() == "on"
        elif body.startswith("plan:"):
            words = body[len("plan:"):].split()
            if len(words) not in (2, 3) or words[0] not in KEYS or (len(words) == 3 and words[2] != "left"):
                raise SystemExit("%s: bad plan line: %s" % (path, s))
            plan.append((words[0], float(words[1]), len(words) == 3))
    if not stage:
        raise SystemExit("%s: no '# stage:' line" % path)
    return stage, plan, header, assist


def run(game, stage, events, trace, assist):
    with tempfile.TemporaryDirectory() as home:
        replay = os.path.join(home, "in.replay")
        with open(replay, "w") as f:
            f.write(events_text(events, assist))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CONFIG_HOME=os.path.join(home, "config"))
        out = subprocess.run([game, "--stage", stage, "--headless", "--frames", "20000", "--replay", replay,
                              "--trace", trace], env=env, capture_output=True, text=True, check=False)
    return out.stdout.strip().splitlines()[-1] if out.stdout.strip() else out.stderr


def events_text(events, assist=False):
    # The game takes assist mode from the replay, not from the settings of the machine that plays it.
    lines = ["0 set assist 1"] if assist else []
    for frame, (kind, name) in events:
        lines.append("%d %s_down %s" % (frame, kind, name))
        lines.append("%d %s_up %s" % (frame + 1, kind, name))
    return "\n".join(lines) + ("\n" if lines else "")


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    game, path = argv[1], argv[2]
    stage, plan, header, assist = read_plan(path)
    events = []
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, "trace")
        for action, x, left in plan:
            run(game, stage, events, trace, assist)
            after = events[-1][0] + 2 if events else 0
            frame = None
            offset = None
            for line in open(trace):
                d = json.loads(line)
                # Input read in frame f acts after the physics steps of that frame (game time
                # (f + 1) / 60, times 0.8 in assist mode).
                f = math.ceil(d["t"] / (FRAME * (0.8 if assist else 1)) - 1e-6) - 1
                # Frames in which the game stood still (a caption, a panel) pass no game time: the trace's
                # own frame number counts them.
                if "frame" in d:
                    if offset is None:
                        offset = d["frame"] - f
                    f = d["frame"] - offset
                if f >= after and ((d.get("runReverse") and d["x"] <= x) if left else d["x"] >= x):
                    frame = f
                    break
            if frame is None:
                raise SystemExit("%s: the hero never reaches x = %g for '%s' (it ended first)" % (path, x, action))
            kind, name, delays = KEYS[action]
            for d in delays:
                events.append((frame + d, (kind, name)))
        outcome = run(game, stage, events, trace, assist)
    # The outcome the tests expect of this replay, kept with it.
    header = [h for h in header if not h.lstrip("# ").startswith("outcome:")]
    header.append("# outcome: " + outcome)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(header) + "\n")
        f.write(events_text(events, assist))
    print("%s: %s" % (path, outcome))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
