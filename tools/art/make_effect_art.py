#!/usr/bin/python3
"""Draws the hero's shadow and jump effects and the darkness of dark stages (tools/art/effects.py) and
writes what the engine loads:

  Assets/Sprites/Effects/Shadow, JumpPuff*, AirRing*, Darkness   (PNG + pivot JSON)
  Assets/Animations/Clips/Effects/JumpPuff, AirRing              (frame clips)

Like tools/art/make_stage_art.py it renders with cairo (Debian's python3-cairo, through /usr/bin/python3);
the outputs are committed, so building the game never needs it. The same drawings give the same files.

Usage: tools/art/make_effect_art.py
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import effects  # noqa: E402
from make_stage_art import evenly, frames_clip, write_art  # noqa: E402


def animations():
    # Each ends by removing its object (DestroyByAnimation): a timed removal would draw a random number
    # and put every stored replay out of step.
    end = lambda t: [{"time": t, "method": "Event_Destroy"}]  # noqa: E731
    clips = []
    puff = ["Effects/JumpPuff%d" % i for i in range(5)]
    clips.append(("Effects/JumpPuff", frames_clip(puff, evenly(puff, 0.3), 0.3, False, events=end(0.3))))
    ring = ["Effects/AirRing%d" % i for i in range(4)]
    clips.append(("Effects/AirRing", frames_clip(ring, evenly(ring, 0.24), 0.24, False, events=end(0.24))))
    return clips


def main():
    write_art(effects.everything(), animations())

if __name__ == "__main__":
    main()
