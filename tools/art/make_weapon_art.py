#!/usr/bin/python3
"""Draws the hero's weapons (tools/art/weapons.py) and writes what the engine loads:

  Assets/Sprites/Weapons/*                      (PNG + pivot JSON: bones, spikes, their effects, icons)
  Assets/Animations/Clips/Weapons/*             (frame clips, each ending by removing its object)

Like tools/art/make_effect_art.py it renders with cairo (Debian's python3-cairo, through /usr/bin/python3);
the outputs are committed, so building the game never needs it. The same drawings give the same files.

Usage: tools/art/make_weapon_art.py
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import weapons  # noqa: E402
from make_stage_art import evenly, frames_clip, write_art  # noqa: E402


def animations():
    # Removal by the clip's last event, not by a timer that would draw a random lifetime.
    end = lambda t: [{"time": t, "method": "Event_Destroy"}]  # noqa: E731
    clips = []
    for name, count, length in (("BoneThrow", 4, 0.2), ("BoneShatter", 4, 0.24), ("SpikeSlam", 4, 0.24)):
        frames = ["Weapons/%s%d" % (name, i) for i in range(count)]
        clips.append(("Weapons/" + name, frames_clip(frames, evenly(frames, length), length, False,
                                                     events=end(length))))
    # The spike bursts out fast, stands a moment and sinks back.
    spike = ["Weapons/Spike%d" % i for i in range(7)]
    times = [0, 0.05, 0.1, 0.16, 0.4, 0.55, 0.65]
    clips.append(("Weapons/Spike", frames_clip(spike, times, 0.75, False, events=end(0.75))))
    return clips


def main():
    write_art(weapons.everything(), animations())

if __name__ == "__main__":
    main()
