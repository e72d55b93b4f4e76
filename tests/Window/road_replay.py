#!/usr/bin/env python3
"""Writes the input of a whole road through chapter 1 as one replay, for `rotrunner --replay` from the
title: the story button, then for every stage of the chapter its committed winning run
(tests/StageContent/Replays/<Name>Win.replay), the win panel's 继续, and in the chapter scene the next
stage's button and the preview panel's 进入; after the chapter's last stage the chapter scene's back, a
wait, and the story-mode scene's back to the title. The menus are worked as with a game pad (the arrows
move the selection over the controls that can be pressed, so a locked stage is passed over; Confirm
presses; Back goes back), which a replay carries: pointer clicks on the interface come from the window
itself and are not replayed.

A replay runs on the fixed frame time in a window as headless, so the frame at which each stage's scene
starts is found by playing the road so far headless, with a copy of the player's folders (the profile
that the window test made by typing its name). Each stage's winning run is laid in at that frame, so it
plays exactly as `--stage S --replay R` plays it (a scene's physics steps start in phase with its first
frame), and the next menu clicks follow its win panel.

  road_replay.py GAME DATA_HOME CONFIG_HOME OUT.replay

Writes OUT.replay and beside it OUT.replay.plan: one line "stage NAME SAVED" per stage, in order, with
the StageStatus its winning replay's "# saved:" line names, and a last line "end FRAME": the frame after
which the road is over (back on the title).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
REPLAYS = os.path.join(ROOT, "tests", "StageContent", "Replays")
SETTLE = 45  # frames given a scene or panel to open before the next press
COLUMNS = 5  # the chapter scene's grid of stage buttons


def press(events, frame, button):
    """A pad button pressed at `frame`; gives the frame after which the next press may come."""
    events.append((frame, "button_down " + button))
    events.append((frame + 2, "button_up " + button))
    return frame + 8


def read_replay(path):
    notes, events = {}, []
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("#"):
            key, _, value = line[1:].strip().partition(": ")
            notes.setdefault(key, value)
        elif line.strip():
            frame, rest = line.split(" ", 1)
            if rest.startswith("set ") or rest.startswith("frame_time"):
                fail("%s: '%s' cannot be laid into a road through the menus" % (path, line))
            events.append((int(frame), rest))
    return notes, events


def write(path, events, header):
    with open(path, "w", encoding="utf-8") as f:
        for h in header:
            f.write("# %s\n" % h)
        for frame, rest in sorted(events, key=lambda e: e[0]):
            f.write("%d %s\n" % (frame, rest))


def trace_frames(game, replay, frames, data_home, config_home, with_stage=None):
    """Plays `replay` headless; gives the trace's lines (frame, has outcome)."""
    with tempfile.TemporaryDirectory(prefix="rotrunner-road-") as scratch:
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        if with_stage is None:
            # The player's folders as the window test left them, so the title shows that profile.
            shutil.copytree(data_home, os.path.join(scratch, "data"))
            shutil.copytree(config_home, os.path.join(scratch, "config"))
            env.update(XDG_DATA_HOME=os.path.join(scratch, "data"), XDG_CONFIG_HOME=os.path.join(scratch, "config"))
            command = [game, "--headless", "--replay", replay, "--frames", str(frames)]
        else:
            command = [game, "--headless", "--userdir", os.path.join(scratch, "u"), "--stage", with_stage,
                       "--replay", replay, "--frames", str(frames)]
        trace = os.path.join(scratch, "trace.jsonl")
        run = subprocess.run(command + ["--trace", trace], env=env, capture_output=True, text=True)
        if run.returncode != 0:
            fail("%s failed:\n%s%s" % (" ".join(command), run.stdout, run.stderr))
        lines = []
        for line in open(trace, encoding="utf-8"):
            j = json.loads(line)
            lines.append((int(j["frame"]), "outcome" in j))
        return lines


def main(argv):
    if len(argv) != 5:
        fail("usage: road_replay.py GAME DATA_HOME CONFIG_HOME OUT.replay")
    game, data_home, config_home, out = argv[1:]
    story = json.load(open(os.path.join(ROOT, "Assets", "Records", "StoryList.json"), encoding="utf-8"))
    stages = story["chapters"][0]["stages"]
    if not stages:
        fail("chapter 1 has no stages")

    events, plan = [], []
    # The title has loaded and shown the profile: the first Confirm shows the selection (the story
    # button, the top control), the second presses it; a new player goes straight into the first stage.
    menus = 90  # the frame the presses that lead into the next stage start at
    entered = press(events, press(events, menus, "Confirm"), "Confirm")
    for k, path in enumerate(stages):
        name = os.path.basename(path)
        replay = os.path.join(REPLAYS, name + "Win.replay")
        if not os.path.isfile(replay):
            fail("%s has no winning replay %s" % (path, replay))
        notes, stage_events = read_replay(replay)
        # The stage alone: its first traced frame and the frame that decided it.
        alone = trace_frames(game, replay, 20000, data_home, config_home, with_stage=notes.get("stage"))
        decided = [f for f, o in alone if o]
        if not alone or not decided:
            fail("%s does not end when played alone" % replay)
        # The road so far, with the stage entered: where its scene's first step falls.
        road = out + ".part"
        write(road, events, [])
        played = trace_frames(game, road, entered + 600, data_home, config_home)
        first = [f for f, _ in played if f > menus]
        if not first:
            fail("the road never entered %s (the presses up to frame %d started no stage)" % (path, entered))
        offset = first[0] - alone[0][0]
        events += [(f + offset, e) for f, e in stage_events]
        plan.append("stage %s %s" % (name, notes.get("saved", "")))
        # The win panel shows the record's end delay after the decision: 继续, its only button.
        record = json.load(open(os.path.join(ROOT, "Assets", "Records", path + ".json"), encoding="utf-8"))
        panel = decided[0] + offset + int(60 * record.get("endGameTime", 2)) + SETTLE
        menus = panel
        at = press(events, press(events, panel, "Confirm"), "Confirm") + SETTLE
        if k + 1 < len(stages):
            # The chapter scene: the first press shows the selection on its back button (the top
            # control), Down reaches the first stage, then down the rows and along to the next stage.
            at = press(events, press(events, at, "Down"), "Down")
            for _ in range((k + 1) // COLUMNS):
                at = press(events, at, "Down")
            for _ in range((k + 1) % COLUMNS):
                at = press(events, at, "Right")
            at = press(events, at, "Confirm") + SETTLE
            # The preview panel: its close and enter buttons side by side; Right shows the selection on
            # 关闭, Right again moves it to 进入.
            at = press(events, press(events, at, "Right"), "Right")
            entered = press(events, at, "Confirm")
        else:
            # Back from the chapter scene: the story-mode scene once the chapter is won (the title
            # before); a while later Back again, to the title.
            at = press(events, at, "Back") + 4 * SETTLE
            at = press(events, at, "Back") + 2 * SETTLE
            plan.append("end %d" % at)
    os.remove(out + ".part")
    write(out, events, ["The road through chapter 1 from the title, made by tests/Window/road_replay.py"])
    with open(out + ".plan", "w", encoding="utf-8") as f:
        f.write("\n".join(plan) + "\n")
    print("%s: %d stages, %d frames" % (out, len(stages), at))


if __name__ == "__main__":
    main(sys.argv)
