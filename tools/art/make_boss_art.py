#!/usr/bin/python3
"""Draws the bosses of tools/art/bosses.py and writes what the engine loads:

  Assets/Sprites/Bosses                          (PNG + pivot JSON)
  Assets/Animations/Clips/Bosses                 (frame clips)
  Assets/Animations/Controllers/ZombieKun.json, ZombieKunHowl.json, GhostHead.json   (animators)

Like tools/art/make_stage_art.py it renders with cairo (Debian's python3-cairo, through /usr/bin/python3);
the outputs are committed, so building the game never needs it. The same drawings give the same files.

Usage: tools/art/make_boss_art.py
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import bosses  # noqa: E402
from make_stage_art import evenly, frames_clip, seq, write_art  # noqa: E402


def once(frames, times, length, path=None, hide_at_end=False):
    extra = [{"property": "SpriteRenderer.enabled", "keys": [[0, True], [length, False]]}] if hide_at_end else []
    if path and extra:
        extra = [dict(extra[0], path=path)]
    return frames_clip(frames, times, length, False, path, extra_curves=extra)


def mouth_clips(prefix):
    """A boss's mouth on "Picture/Mouth", on its frames `prefix`Mouth0-2: idle, open, close, and open over a
    shot's wind-up and shut after it. Returns the clips, the mouth layer's states and the three frames."""
    m0, m1, m2 = seq(prefix + "Mouth", 3)
    clips = [(prefix + "MouthIdle", once([m0], [0], 0.1, "Picture/Mouth")),
             (prefix + "MouthOpen", once([m0, m1, m2], [0, 0.08, 0.16], 0.2, "Picture/Mouth")),
             (prefix + "MouthClose", once([m2, m1, m0], [0, 0.08, 0.16], 0.2, "Picture/Mouth")),
             (prefix + "MouthOpenClose", once([m0, m1, m2, m1, m0], [0, 0.08, 0.16, 0.62, 0.7], 0.75, "Picture/Mouth"))]
    states = [{"name": name[len(prefix):], "clip": name} for name, _ in clips]
    return clips, states, (m0, m1, m2)


def animations():
    clips, controllers = [], []
    # ZombieKun: the body flaps on layer 0 (child "Picture/Body"); the mouth opens and closes on layer 1 (child
    # "Mouth", both under "Picture", which jolts at a hit), so a shot's wind-up shows whatever the wings do.
    fly = seq("Bosses/ZombieKunFly", 4)
    clips.append(("Bosses/ZombieKunFly", frames_clip(fly, evenly(fly, 0.48), 0.48, True, "Picture/Body")))
    # Its mouth opens over the wind-up and shuts after the shot (the shot comes mouthOpenTime, 0.5 s, after the
    # start).
    mouth, mouth_states, _ = mouth_clips("Bosses/ZombieKun")
    clips += mouth
    controllers.append(("ZombieKun", {"layers": [
        {"name": "Base", "default": "Fly", "states": [{"name": "Fly", "clip": "Bosses/ZombieKunFly"}]},
        {"name": "Mouth", "default": "MouthIdle", "states": mouth_states}]}))
    # The howl: rings sweep out once, then the picture goes.
    rings = seq("Bosses/Howl", 4)
    clips.append(("Bosses/Howl", once(rings, [0, 0.2, 0.4, 0.6], 0.8, hide_at_end=True)))
    controllers.append(("ZombieKunHowl", {"layers": [
        {"name": "Base", "default": "Howl", "states": [{"name": "Howl", "clip": "Bosses/Howl"}]}]}))
    # The spit's burst: once, then the picture goes (the shot's effects are removed after their lifetime).
    splat = seq("Bosses/SpitSplat", 3)
    clips.append(("Bosses/SpitSplat", once(splat, [0, 0.06, 0.12], 0.18, hide_at_end=True)))
    spit = seq("Bosses/Spit", 2)
    clips.append(("Bosses/Spit", frames_clip(spit, [0, 0.1], 0.2, True)))
    # GhostHead: the head floats on layer 0 ("Picture/Body"), the mouth works on layer 1 ("Picture/Mouth",
    # the howl's rings on "Picture/Howl"), the charging aura glows on layer 2 ("Picture/Aura").
    float_ = seq("Bosses/GhostHeadFloat", 4)
    clips.append(("Bosses/GhostHeadFloat", frames_clip(float_, evenly(float_, 0.8), 0.8, True, "Picture/Body")))
    mouth, mouth_states, (g0, g1, g2) = mouth_clips("Bosses/GhostHead")
    clips += mouth
    # Its howl opens the mouth while the rings sweep out behind it.
    mouth_states.insert(1, {"name": "MouthOpen-Howl", "clip": "Bosses/GhostHeadMouthOpenHowl"})
    howl = frames_clip([g0, g1, g2], [0, 0.1, 0.2], 1.0, False, "Picture/Mouth", extra_curves=[
        {"path": "Picture/Howl", "property": "SpriteRenderer.sprite",
         "keys": [[0.2, "Bosses/Howl0"], [0.4, "Bosses/Howl1"], [0.6, "Bosses/Howl2"], [0.8, "Bosses/Howl3"]]},
        {"path": "Picture/Howl", "property": "SpriteRenderer.enabled", "keys": [[0, False], [0.2, True], [1.0, False]]}])
    clips.append(("Bosses/GhostHeadMouthOpenHowl", howl))
    aura = seq("Bosses/GhostHeadAura", 2)
    clips.append(("Bosses/GhostHeadAuraOff", frames_clip([aura[0]], [0], 0.1, False, "Picture/Aura", extra_curves=[
        {"path": "Picture/Aura", "property": "SpriteRenderer.enabled", "keys": [[0, False]]}])))
    pulse = [aura[i % 2] for i in range(8)]
    clips.append(("Bosses/GhostHeadChargeUp", frames_clip(pulse, evenly(pulse, 1.6), 1.6, False, "Picture/Aura",
                                                          extra_curves=[{"path": "Picture/Aura",
                                                                         "property": "SpriteRenderer.enabled",
                                                                         "keys": [[0, True], [1.6, False]]}])))
    controllers.append(("GhostHead", {"layers": [
        {"name": "Base", "default": "Float", "states": [{"name": "Float", "clip": "Bosses/GhostHeadFloat"}]},
        {"name": "Mouth", "default": "MouthIdle", "states": mouth_states},
        {"name": "Aura", "default": "AuraOff", "states": [
            {"name": "AuraOff", "clip": "Bosses/GhostHeadAuraOff"},
            {"name": "ChargeUp", "clip": "Bosses/GhostHeadChargeUp"}]}]}))
    fire = seq("Bosses/GhostFire", 2)
    clips.append(("Bosses/GhostFire", frames_clip(fire, [0, 0.1], 0.2, True)))
    # The pillar: its mark shows for 0.6 s (the wind-up), then the flame stands 0.8 s and goes.
    flame = seq("Bosses/GhostPillar", 3)
    clips.append(("Bosses/GhostPillar", frames_clip(["Bosses/GhostMark"], [0], 1.6, False, extra_curves=[
        {"property": "localScale.x", "keys": [[0, 0.4], [0.6, 1.0]]},
        {"path": "Flame", "property": "active", "keys": [[0, False], [0.6, True], [1.4, False]]},
        {"path": "Flame", "property": "SpriteRenderer.sprite",
         "keys": [[0.6, flame[0]], [0.7, flame[1]], [0.8, flame[2]], [1.0, flame[1]], [1.15, flame[2]], [1.3, flame[0]]]}])))
    charge = seq("Bosses/Charge", 2)
    clips.append(("Bosses/Charge", frames_clip(charge, [0, 0.06], 0.12, True)))
    return clips, controllers


def main():
    clips, controllers = animations()
    write_art(bosses.everything(), clips, controllers)


if __name__ == "__main__":
    main()
