#!/usr/bin/python3
"""Draws the chapter themes after the graveyard (tools/art/themes.py) and writes what the engine loads:

  Assets/Sprites/Terrain/<Theme>/*          the ground: Top, Body, Cap, PitShade, PitWall, Board, Post;
                                            the rope (Rope, RopeKnot) and the bounce gate's frames, with
  Assets/Animations/...                     the gate's spring clip and its controller BounceGate<Theme>
  Assets/Sprites/Backgrounds/<Theme>/*      the backdrop: Sky, Light, Far, Mid, Near
  Assets/Sprites/Decor/<Theme>/*            decoration pieces, and their templates under
  Assets/Templates/Decor/<Theme>/*          (the stage tool's `decor` kinds)

Like the other art tools it renders with cairo (Debian's python3-cairo, through /usr/bin/python3); the
outputs are committed, so building the game never needs it. The same drawings give the same files.

Usage: tools/art/make_theme_art.py
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import themes  # noqa: E402
from make_stage_art import write_art, write_json  # noqa: E402


def main():
    clips, controllers = themes.gate_animations()
    write_art(themes.everything(), clips, controllers)
    for name, template in themes.templates():
        write_json(os.path.join(ROOT, "Assets", "Templates", name + ".json"), template)


if __name__ == "__main__":
    main()
