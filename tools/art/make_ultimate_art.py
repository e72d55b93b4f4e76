#!/usr/bin/python3
"""Draws the hero's two ultimate skills (tools/art/ultimates.py) and writes what the engine loads:

  Assets/Sprites/Skills/...                   (PNG + pivot JSON): hand, eyes, bomb, burst, lantern,
                                              fireballs, splash, meatball, avatars, rage bars
  Assets/Animations/Clips/Skills/...          (frame clips)

Like tools/art/make_stage_art.py it renders with cairo (Debian's python3-cairo, through /usr/bin/python3);
the outputs are committed, so building the game never needs it. The same drawings give the same files.

Usage: tools/art/make_ultimate_art.py
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import ultimates  # noqa: E402
from make_stage_art import evenly, frames_clip, write_art  # noqa: E402

# The meatball's life (Meatball: 1.25 s growing, 1 s held, then rolling until it is gone at 5 s).
HOLD, LIFE = 2.25, 5.0
ROLL_SPEED = 20.0  # the hero's 10 a second and its own 10 more
RADIUS = 1.0


def seq(prefix, n):
    return ["%s%d" % (prefix, i) for i in range(n)]


def animations():
    clips = []

    def loop(name, frames, length, path=None):
        clips.append((name, frames_clip(frames, evenly(frames, length), length, True, path)))

    # The hand's picture is on a child, lifted so that a hand flying at the ground stands on it.
    loop("Skills/GhostHand", seq("Skills/GhostHand", 4), 0.24, "Body")
    loop("Skills/HandBomb", seq("Skills/HandBomb", 4), 0.25)
    loop("Skills/Lantern", seq("Skills/Lantern", 3), 0.3)
    loop("Skills/Fireball", seq("Skills/Fireball", 2), 0.12)
    # Effects copied by others end by removing their own picture; the copy itself is removed by time.
    for name, n, length in (("Skills/GhostBlast", 6, 0.5), ("Skills/FireSplash", 4, 0.24)):
        clip = frames_clip(seq(name, n), evenly(seq(name, n), length), length, False)
        clip["curves"].append({"property": "SpriteRenderer.enabled", "keys": [[0, True], [length, False]]})
        clips.append((name, clip))
    # The meatball: still while it grows and waits, then turning as it rolls (its roll keeps pace with
    # its speed); the flames on top flicker on a child of their own and stay upright.
    turn = -(LIFE - HOLD) * ROLL_SPEED / RADIUS * 57.29578
    flames = seq("Skills/MeatballFlame", 3)
    ball = {"length": LIFE, "loop": False, "curves": [
        {"path": "Ball", "property": "localEulerAngles.z", "keys": [[0, 0], [HOLD, 0], [LIFE, round(turn, 2)]]},
        {"path": "Flame", "property": "SpriteRenderer.sprite",
         "keys": [[round(0.1 * i, 4), flames[i % 3]] for i in range(int(LIFE / 0.1))]}]}
    clips.append(("Skills/Meatball", ball))
    return clips


def main():
    write_art(ultimates.everything(), animations())

if __name__ == "__main__":
    main()
