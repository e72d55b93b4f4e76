#!/usr/bin/env python3
"""Measures the game's start-up against the bare SDL2 + OpenGL program, side by side in one virtual X
display (Xvfb, Mesa's software renderer):

  launch to first presented frame   both programs, the first SDL_GL_SwapWindow timed by the same
                                    preloaded probe (bench/startup/FirstFrameProbe.cpp), which then
                                    ends the program
  peak memory at that frame         /usr/bin/time -v's maximum resident set size of the same launches
  peak memory playing a stage       the game running a stage's replay for a number of frames
  headless start                    wall time of `--headless --frames 1`

The game keeps the pictures it put on its pages between starts (in $XDG_CACHE_HOME), as Mesa keeps its
shaders: both caches stay warm between runs of this script, in the build tree; one more windowed
series starts each launch with no pictures kept, as the first start after installing does.

Launch time and memory are measured in two pairs: full screen (the game as a new player first opens
it, against the bare program asked for a full-screen window too) and windowed (the game with windowed
mode stored in its settings, against the bare program's window). On X11 a full-screen window costs SDL
a wait for the window manager, up to 0.1 s when there is none (as in Xvfb), paid by both of a pair.
Launches alternate (bare, game, bare, game, ...) after warm-up launches that fill the shader cache,
and medians are printed with the spread. With --extra-stages N the game runs a second time on a copy
of the asset folder holding N more stages, generated from the test stages by the stage tool in a
temporary folder (nothing is written into the repository).

Usage: tools/measure_startup.py [--build build/release] [--runs 10] [--extra-stages 40]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))


def start_xvfb():
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    with os.fdopen(read_fd, "rb") as f:
        while not number.endswith(b"\n"):
            chunk = f.read(1)
            if not chunk:
                raise SystemExit("measure_startup: Xvfb did not start")
            number += chunk
    return proc, ":" + number.decode().strip()


class Runner:
    def __init__(self, env, scratch):
        self.env = env
        self.scratch = scratch
        self.count = 0

    def launch(self, cmd, first_frame_exit=True, extra_env=None):
        """Runs cmd once; returns (seconds to first frame or None, wall seconds, peak RSS in MiB)."""
        self.count += 1
        if extra_env and extra_env.get("XDG_CACHE_HOME") == self.cold_cache:
            shutil.rmtree(self.cold_cache, ignore_errors=True)
        log = os.path.join(self.scratch, "probe%d.log" % self.count)
        timing = os.path.join(self.scratch, "time%d.txt" % self.count)
        env = dict(self.env)
        env["FIRST_FRAME_LOG"] = log
        env["FIRST_FRAME_EXIT"] = "1" if first_frame_exit else "0"
        if extra_env:
            env.update(extra_env)
        t0 = time.monotonic()
        proc = subprocess.run(["/usr/bin/time", "-v", "-o", timing] + cmd, env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        wall = time.monotonic() - t0
        if proc.returncode != 0:
            sys.stderr.write(proc.stderr.decode(errors="replace"))
            raise SystemExit("measure_startup: %s exited with %d" % (" ".join(cmd), proc.returncode))
        first = None
        if os.path.exists(log):
            m = re.search(r"first_frame (\d+\.\d+)", open(log).read())
            if m:
                first = float(m.group(1)) - t0
        m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", open(timing).read())
        rss = int(m.group(1)) / 1024 if m else float("nan")
        return first, wall, rss


def stats(values):
    return statistics.median(values), min(values), max(values)


def show(label, values, unit, fmt="%.3f"):
    med, lo, hi = stats(values)
    print(("  %-44s " + fmt + " %s   (min " + fmt + ", max " + fmt + ", n=%d)") %
          (label, med, unit, lo, hi, len(values)))
    return med


def make_extra_stages(count, scratch):
    """A copy of Assets/ with `count` more stages made from the test stages' pieces, listed in the story
    in the slots after the story's own stages, chapter by chapter."""
    import json
    root = os.path.join(scratch, "extra")
    shutil.copytree(os.path.join(ROOT, "Assets"), os.path.join(root, "Assets"))
    os.makedirs(os.path.join(root, "Stages"))
    story_path = os.path.join(root, "Assets", "Records", "StoryList.json")
    story = json.load(open(story_path, encoding="utf-8"))
    per_chapter = [7, 10, 10, 10, 10]
    # The free slots, as (chapter, id).
    free, first = [], 0
    for c, n in enumerate(per_chapter):
        free += [(c, first + i) for i in range(len(story["chapters"][c]["stages"]), n)]
        first += n
    count = min(count, len(free))
    sources = [open(os.path.join(ROOT, "Stages", n), encoding="utf-8").read()
               for n in ("Meadow.stage", "Rooftops.stage")]
    names = []
    for i in range(count):
        text = sources[i % 2]
        text = re.sub(r"(?m)^id \d+", "id %d" % free[i][1], text)
        text = re.sub(r"(?m)^name (.*)$", lambda m: "name %s%d" % (m.group(1), i + 1), text)
        path = os.path.join(root, "Stages", "Extra%02d.stage" % i)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        names.append(path)
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "stages", "make_stage.py"), "--root", root]
                   + names, check=True, stdout=subprocess.DEVNULL)
    # Each stage has its own thumbnail: the test stages' pictures stand in for them.
    thumbs = os.path.join(root, "Assets", "Sprites", "Thumbnails", "Stages")
    for i in range(count):
        for ext in (".png", ".json"):
            shutil.copyfile(os.path.join(thumbs, ("Meadow", "Rooftops")[i % 2] + ext),
                            os.path.join(thumbs, "Extra%02d%s" % (i, ext)))
    for i in range(count):
        story["chapters"][free[i][0]]["stages"].append("Stages/Extra%02d" % i)
    with open(story_path, "w", encoding="utf-8") as f:
        json.dump(story, f, ensure_ascii=False, indent=1)
    return os.path.join(root, "Assets")


def measure(runner, game, bare, args, assets, label, with_bare):
    game_cmd = [game] + (["--assets", assets] if assets else [])
    windowed = {"XDG_CONFIG_HOME": runner.windowed_config}
    # Windowed again, with no pictures kept from an earlier start: a first start after installing.
    cold = {"XDG_CONFIG_HOME": runner.windowed_config, "XDG_CACHE_HOME": runner.cold_cache}
    # (name, command, extra environment); the stage runs below open full screen, as a new player's do
    programs = [("game", game_cmd, None), ("game_w", game_cmd, windowed), ("game_cold_w", game_cmd, cold)]
    if with_bare:
        programs += [("bare", [bare, "--full-screen"], None), ("bare_w", [bare], None)]
    for _ in range(args.warmup):
        for _, cmd, extra in programs:
            runner.launch(cmd, extra_env=extra)
    t = {name: [] for name, _, _ in programs}
    m = {name: [] for name, _, _ in programs}
    for i in range(args.runs):
        order = programs if i % 2 == 0 else list(reversed(programs))
        for name, cmd, extra in order:
            first, _, rss = runner.launch(cmd, extra_env=extra)
            if first is None:
                raise SystemExit("measure_startup: %s presented no frame" % cmd[0])
            t[name].append(first)
            m[name].append(rss)
    headless = [runner.launch(game_cmd + ["--headless", "--frames", "1"])[1] for _ in range(args.runs)]
    stage = []
    replay = os.path.join(ROOT, "tests", "StageContent", "Replays", "MeadowWin.replay")
    for _ in range(args.stage_runs):
        _, _, rss = runner.launch(game_cmd + ["--stage", "Stages/Meadow", "--replay", replay,
                                              "--frames", str(args.stage_frames)], first_frame_exit=False)
        stage.append(rss)

    print(label)
    res = {}
    for mode, g, b in (("full screen", "game", "bare"), ("windowed", "game_w", "bare_w")):
        print(" %s:" % mode)
        suffix = "" if g == "game" else "_w"
        if with_bare:
            res["bare_t" + suffix] = show("bare program: launch to first frame", t[b], "s")
        res["game_t" + suffix] = show("game: launch to first title frame", t[g], "s")
        if with_bare:
            print("  %-44s %.2f" % ("  ratio game / bare (medians)",
                                    res["game_t" + suffix] / res["bare_t" + suffix]))
            res["bare_m" + suffix] = show("bare program: peak memory", m[b], "MiB", "%.1f")
        res["game_m" + suffix] = show("game: peak memory at the title", m[g], "MiB", "%.1f")
        if with_bare:
            print("  %-44s %.2f" % ("  ratio game / bare (medians)",
                                    res["game_m" + suffix] / res["bare_m" + suffix]))
    print(" windowed, no pictures kept from an earlier start:")
    res["game_t_cold"] = show("game: launch to first title frame", t["game_cold_w"], "s")
    if with_bare:
        print("  %-44s %.2f" % ("  ratio game / bare windowed (medians)", res["game_t_cold"] / res["bare_t_w"]))
    print(" either:")
    res["stage_m"] = show("game: peak memory playing Meadow (%d frames)" % args.stage_frames, stage, "MiB",
                          "%.1f")
    if with_bare:
        print("  %-44s %.2f" % ("  ratio game / bare full screen (medians)", res["stage_m"] / res["bare_m"]))
    res["headless"] = show("game: --headless --frames 1, wall", headless, "s")
    return res


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build", "release"), help="the build tree")
    p.add_argument("--game", help="the game program (default: BUILD/Scripts/rotrunner)")
    p.add_argument("--runs", type=int, default=10, help="counted launches of each program (default 10)")
    p.add_argument("--warmup", type=int, default=2, help="launches not counted, first (default 2)")
    p.add_argument("--stage-runs", type=int, default=3, help="runs of the stage for its memory (default 3)")
    p.add_argument("--stage-frames", type=int, default=600, help="frames of each stage run (default 600)")
    p.add_argument("--extra-stages", type=int, default=0,
                   help="also measure the game with this many generated stages added (e.g. 40)")
    args = p.parse_args()

    build = os.path.abspath(args.build)
    game = os.path.abspath(args.game) if args.game else os.path.join(build, "Scripts", "rotrunner")
    bare = os.path.join(build, "bench", "rotrunner_bare_frame")
    probe = os.path.join(build, "bench", "rotrunner_first_frame_probe.so")
    for f in (game, bare, probe):
        if not os.path.exists(f):
            raise SystemExit("measure_startup: %s is missing (build the release preset first)" % f)

    scratch = tempfile.mkdtemp(prefix="rotrunner-startup-")
    xvfb, display = start_xvfb()
    try:
        env = dict(os.environ)
        for k in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY"):
            env.pop(k, None)
        os.makedirs(os.path.join(scratch, "config"))
        os.makedirs(os.path.join(scratch, "data"))
        env.update({
            "DISPLAY": display,
            "LD_PRELOAD": probe,
            "SDL_AUDIODRIVER": "dummy",
            # A cache of its own that stays warm between runs of this script.
            "MESA_SHADER_CACHE_DIR": os.path.join(build, "mesa-cache"),
            # The same for the pictures the game keeps as they go on its pages.
            "XDG_CACHE_HOME": os.path.join(build, "startup-cache"),
            "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
            "XDG_DATA_HOME": os.path.join(scratch, "data"),
        })
        runner = Runner(env, scratch)
        runner.windowed_config = os.path.join(scratch, "config-windowed")
        runner.cold_cache = os.path.join(scratch, "cache-cold")
        os.makedirs(os.path.join(runner.windowed_config, "rotrunner"))
        with open(os.path.join(runner.windowed_config, "rotrunner", "settings.json"), "w") as f:
            f.write('{"FullScreen": 1}\n')  # 1 is windowed
        print("game %s, %d launches each after %d warm-up, display %s" % (game, args.runs, args.warmup, display))
        base = measure(runner, game, bare, args, None, "The game's own assets, side by side with the bare program:",
                       True)
        if args.extra_stages:
            assets = make_extra_stages(args.extra_stages, scratch)
            more = measure(runner, game, bare, args, assets,
                           "With %d generated stages added (story list filled):" % args.extra_stages, True)
            print("Change with the stages added (medians): launch %+.3f s, title memory %+.1f MiB, "
                  "stage memory %+.1f MiB, headless %+.3f s" %
                  (more["game_t"] - base["game_t"], more["game_m"] - base["game_m"],
                   more["stage_m"] - base["stage_m"], more["headless"] - base["headless"]))
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
