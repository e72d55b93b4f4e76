#!/usr/bin/python3
"""Draws the moving plants and the dressing of tools/art/chasers.py and writes what the engine loads:

  Assets/Sprites/Chasers, Decor, Props, Backdrops, Effects/Fluff*   (PNG + pivot JSON)
  Assets/Animations/Clips/Chasers, Decor, Effects/Fluff             (frame clips)
  Assets/Animations/Controllers/Charger.json, Beet.json, ...        (animators)

Like tools/art/make_stage_art.py it renders with cairo (Debian's python3-cairo, through /usr/bin/python3);
the outputs are committed, so building the game never needs it. The same drawings give the same files.

Usage: tools/art/make_chaser_art.py
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import chasers  # noqa: E402
from make_stage_art import evenly, frames_clip, write_art  # noqa: E402


def seq(prefix, n):
    return ["%s%d" % (prefix, i) for i in range(n)]


def animations():
    clips, controllers = [], []

    def loop(name, frames, length):
        clips.append((name, frames_clip(frames, evenly(frames, length), length, True)))

    # The charger: idle while it waits, winding up, then the charge (states played by StayAndCharge).
    loop("Chasers/ChargerIdle", seq("Chasers/ChargerIdle", 4), 0.8)
    up = seq("Chasers/ChargerChargeUp", 2)
    clips.append(("Chasers/ChargerChargeUp", frames_clip(up, [0, 0.15], 0.3, False)))
    loop("Chasers/ChargerCharge", seq("Chasers/ChargerCharge", 4), 0.3)
    controllers.append(("Charger", {"layers": [{"name": "Base", "default": "Idle", "states": [
        {"name": "Idle", "clip": "Chasers/ChargerIdle"},
        {"name": "ChargeUp", "clip": "Chasers/ChargerChargeUp"},
        {"name": "Charge", "clip": "Chasers/ChargerCharge"}]}]}))
    # The root runners: "Idle" and "Run" (turner, fleer, runner).
    for kind in chasers.ROOTS:
        loop("Chasers/%sIdle" % kind, seq("Chasers/%sIdle" % kind, 4), 0.8)
        loop("Chasers/%sRun" % kind, seq("Chasers/%sRun" % kind, 4), 0.4)
        controllers.append((kind, {"layers": [{"name": "Base", "default": "Idle", "states": [
            {"name": "Idle", "clip": "Chasers/%sIdle" % kind},
            {"name": "Run", "clip": "Chasers/%sRun" % kind}]}]}))
    # The seed flutters while it waits and beats harder once it follows the hero.
    loop("Chasers/SeedIdle", seq("Chasers/SeedIdle", 4), 0.4)
    loop("Chasers/SeedMove", seq("Chasers/SeedMove", 4), 0.24)
    controllers.append(("Seed", {"layers": [{"name": "Base", "default": "Idle", "states": [
        {"name": "Idle", "clip": "Chasers/SeedIdle"},
        {"name": "Move", "clip": "Chasers/SeedMove"}]}]}))
    # The grass sways back and forth ("Sway", started at a random point by RandomizeAnimation).
    sway = seq("Decor/Grass", 6)
    loop("Decor/GrassSway", sway, 1.8)
    controllers.append(("Grass", {"layers": [{"name": "Base", "default": "Sway", "states": [
        {"name": "Sway", "clip": "Decor/GrassSway"}]}]}))
    # The bits off a brushed leaf: once, then the effect removes itself.
    fluff = seq("Effects/Fluff", 3)
    clips.append(("Effects/Fluff", frames_clip(fluff, [0, 0.1, 0.2], 0.3, False,
                                               events=[{"time": 0.3, "method": "Event_Destroy"}])))
    return clips, controllers


def main():
    clips, controllers = animations()
    write_art(chasers.everything(), clips, controllers)

if __name__ == "__main__":
    main()
