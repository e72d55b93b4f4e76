#!/usr/bin/env python3
"""Renders the game's sounds and music from a JSON description into small WAV files.

    python3 tools/sfx/sfx.py tools/sfx/sounds.json Assets/Sounds

Everything is computed from the description alone (noise comes from a seeded generator), so the same
description always gives the same bytes. Output: mono, 16-bit, at the description's rate.

A sound is a list of layers mixed together. A layer:
    wave      sine | square | triangle | saw | noise
    at        start time in seconds (default 0)
    length    seconds
    freq      Hz, or [start, end] swept over the layer ("sweep": "exp" (default) or "lin");
              for noise, the rate the noise is sampled and held at (none: white noise)
    duty      square wave duty cycle (default 0.5)
    env       [[time, level], ...] straight segments, times relative to the layer start;
              "envPower" raises the level to that power (2 gives snappier decays)
    vibrato   [rate Hz, depth in semitones]
    lowpass, highpass   one-pole filter corner in Hz
    gain      level (default 1)
    seed      noise seed (default: from the sound's name and the layer's index)

Music ("music" section) is note data played by instruments:
    bpm, bars, beatsPerBar
    tracks: [{ "patch": <layer>, "step": beats per token, "notes": "C4 . E4 - G4 |" }]
      tokens: a note (C4, F#3, Bb5), "." holds the previous note one more step, "-" is a rest, "|" is
      ignored (bar lines); "x" triggers the patch at its own frequency (drums).
    The loop is seamless: what rings past the end is folded back onto the start.
    Longer pieces name their phrases once: a track's "parts" maps names to notes, and its "play" lists
    them in order; "name*3" plays a part three times, "name+5" (or "-2") moves it by semitones, and "_"
    is one bar of rest.

    python3 tools/sfx/sfx.py DESCRIPTION OUT_DIR [NAME ...]   renders only the named sounds and music
"""
import json
import math
from array import array
import sys
import wave
import zlib
from pathlib import Path

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def fail(where, what):
    sys.exit(f"sfx: {where}: {what}")


def note_freq(token, where):
    name = token[0].upper()
    if name not in NOTE_INDEX:
        fail(where, f'"{token}" is not a note (C4, F#3, Bb5)')
    rest = token[1:]
    semis = NOTE_INDEX[name]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    try:
        octave = int(rest)
    except ValueError:
        fail(where, f'"{token}" has no octave number')
    midi = 12 * (octave + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


class Noise:
    """xorshift32: the same numbers on every machine and every Python."""

    def __init__(self, seed):
        self.state = (seed & 0xFFFFFFFF) or 0x9E3779B9

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0


def envelope_at(points, t):
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            return v0 if t1 <= t0 else v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return points[-1][1]


def render_layer(layer, rate, where, seed, freq=None, length=None):
    """Samples of one layer as a list of floats."""
    known = {"wave", "at", "length", "freq", "sweep", "duty", "env", "envPower", "vibrato", "lowpass",
             "highpass", "gain", "seed"}
    for key in layer:
        if key not in known:
            fail(where, f'unknown field "{key}" ({", ".join(sorted(known))})')
    kind = layer.get("wave", "sine")
    if kind not in ("sine", "square", "triangle", "saw", "noise"):
        fail(where + ', field "wave"', f'"{kind}" is not sine, square, triangle, saw or noise')
    length = length if length is not None else layer.get("length")
    if not isinstance(length, (int, float)) or length <= 0:
        fail(where + ', field "length"', "a layer needs a length in seconds")
    f = freq if freq is not None else layer.get("freq")
    if isinstance(f, (int, float)):
        f0 = f1 = float(f)
    elif isinstance(f, list) and len(f) == 2:
        f0, f1 = float(f[0]), float(f[1])
    elif f is None and kind == "noise":
        f0 = f1 = 0.0
    else:
        fail(where + ', field "freq"', "expected Hz or [start, end]")
    if freq is not None and isinstance(layer.get("freq"), list):
        # A patch with a sweep played at a note: the sweep keeps its ratio.
        a, b = layer["freq"]
        f1 = f0 * b / a
    sweep = layer.get("sweep", "exp")
    env = layer.get("env", [[0, 1], [length, 1]])
    if not (isinstance(env, list) and env and all(isinstance(p, list) and len(p) == 2 for p in env)):
        fail(where + ', field "env"', "expected [[time, level], ...]")
    power = layer.get("envPower", 1)
    duty = layer.get("duty", 0.5)
    vib_rate, vib_depth = layer.get("vibrato", [0, 0])
    gain = layer.get("gain", 1.0)
    noise = Noise(layer.get("seed", seed))
    lp = layer.get("lowpass")
    hp = layer.get("highpass")
    lp_a = 1 - math.exp(-2 * math.pi * lp / rate) if lp else None
    hp_a = math.exp(-2 * math.pi * hp / rate) if hp else None

    n = int(round(length * rate))
    out = array("d", bytes(8 * n))  # doubles: a minute and a half of music is millions of samples
    phase = 0.0
    held = noise.next()
    lp_y = 0.0
    hp_x = hp_y = 0.0
    for i in range(n):
        t = i / rate
        u = t / length
        if sweep == "lin" or f0 <= 0 or f1 <= 0:
            fr = f0 + (f1 - f0) * u
        else:
            fr = f0 * (f1 / f0) ** u
        if vib_depth:
            fr *= 2 ** (vib_depth * math.sin(2 * math.pi * vib_rate * t) / 12)
        if kind == "noise":
            if fr <= 0:
                v = noise.next()
            else:
                phase += fr / rate
                if phase >= 1:
                    phase -= math.floor(phase)
                    held = noise.next()
                v = held
        else:
            phase = (phase + fr / rate) % 1.0
            if kind == "sine":
                v = math.sin(2 * math.pi * phase)
            elif kind == "square":
                v = 1.0 if phase < duty else -1.0
            elif kind == "triangle":
                v = 4 * abs(phase - 0.5) - 1
            else:
                v = 2 * phase - 1
        if lp_a is not None:
            lp_y += lp_a * (v - lp_y)
            v = lp_y
        if hp_a is not None:
            hp_y = hp_a * (hp_y + v - hp_x)
            hp_x = v
            v = hp_y
        level = max(0.0, envelope_at(env, t)) ** power
        out[i] = v * level * gain
    return out


def mix_into(buf, samples, start, wrap):
    n = len(buf)
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += s


def seed_of(name, index):
    return zlib.crc32(f"{name}#{index}".encode())


def render_sound(name, desc, rate):
    where = f'sound "{name}"'
    layers = desc.get("layers")
    if not isinstance(layers, list) or not layers:
        fail(where, 'needs "layers": [...]')
    end = max(l.get("at", 0) + l.get("length", 0) for l in layers)
    buf = array("d", bytes(8 * int(round(end * rate))))
    for i, layer in enumerate(layers):
        lw = f"{where}, layers[{i}]"
        mix_into(buf, render_layer(layer, rate, lw, seed_of(name, i)), int(round(layer.get("at", 0) * rate)), False)
    return buf


def transposed(token, semis, where):
    if token in (".", "-", "x", "|") or not semis:
        return token
    midi = round(69 + 12 * math.log2(note_freq(token, where) / 440.0)) + semis
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    return "%s%d" % (names[midi % 12], midi // 12 - 1)


def track_notes(track, where, steps_per_bar):
    """A track's notes: its "notes", or its "parts" in the order of its "play"."""
    if "play" not in track:
        return track.get("notes", "")
    parts = track.get("parts", {})
    out = []
    for item in track["play"].split():
        if item == "_":
            out.append(" ".join(["-"] * int(round(steps_per_bar))))
            continue
        body, times = item, 1
        if "*" in body:
            body, _, count = body.partition("*")
            if not count.isdigit() or int(count) < 1:
                fail(where + ', field "play"', f'"{item}": a part repeats a whole number of times')
            times = int(count)
        semis = 0
        for sign in "+-":
            if sign in body[1:]:
                body, _, amount = body.rpartition(sign)
                if not amount.isdigit():
                    fail(where + ', field "play"', f'"{item}": a part moves by a whole number of semitones')
                semis = int(amount) * (1 if sign == "+" else -1)
        if body not in parts:
            fail(where + ', field "play"', f'no part "{body}" (parts: {", ".join(sorted(parts))})')
        notes = " ".join(transposed(t, semis, where) for t in parts[body].split())
        out.extend([notes] * times)
    return " ".join(out)


def render_music(name, desc, rate):
    where = f'music "{name}"'
    bpm = desc.get("bpm")
    bars = desc.get("bars")
    per_bar = desc.get("beatsPerBar", 4)
    if not isinstance(bpm, (int, float)) or not isinstance(bars, int):
        fail(where, 'needs "bpm" and "bars"')
    beat = 60.0 / bpm
    total = bars * per_bar * beat
    buf = array("d", bytes(8 * int(round(total * rate))))
    for ti, track in enumerate(desc.get("tracks", [])):
        tw = f"{where}, tracks[{ti}]"
        patch = track.get("patch")
        step = track.get("step", 0.5)
        tokens = [t for t in track_notes(track, tw, per_bar / step).split() if t != "|"]
        if not isinstance(patch, dict):
            fail(tw, 'needs a "patch" (a layer)')
        if abs(len(tokens) * step * beat - total) > 1e-6:
            fail(tw, f"{len(tokens)} steps of {step} beats do not fill {bars} bars")
        # Notes with their held lengths.
        events = []
        for k, tok in enumerate(tokens):
            if tok == ".":
                if events and events[-1][0] is not None:
                    events[-1][2] += 1
                continue
            if tok == "-":
                events.append([None, k, 1])
                continue
            events.append(["x" if tok == "x" else note_freq(tok, tw), k, 1])
        # Notes that sound alike are rendered once: every patch but unseeded noise gives the same samples
        # for the same pitch and length.
        same = patch.get("wave", "sine") != "noise" or "seed" in patch
        rendered = {}
        for ei, (f, k, steps) in enumerate(events):
            if f is None:
                continue
            # A note sounds for its steps plus the patch's own tail (its envelope beyond the note).
            note_len = steps * step * beat
            length = max(note_len, patch.get("length", note_len)) if f == "x" else note_len + patch.get("tail", 0.0)
            samples = rendered.get((f, length)) if same else None
            if samples is None:
                layer = {key: v for key, v in patch.items() if key != "tail"}
                layer["length"] = length
                if "env" not in layer:
                    layer["env"] = [[0, 0], [0.005, 1], [max(0.006, note_len - 0.02), 0.8], [length, 0]]
                samples = render_layer(layer, rate, tw, seed_of(name, ti * 100000 + ei),
                                       freq=None if f == "x" else f, length=length)
                if same:
                    rendered[(f, length)] = samples
            mix_into(buf, samples, int(round(k * step * beat * rate)), True)
    return buf


def write_wav(path, samples, rate):
    peak = max((abs(s) for s in samples), default=0.0)
    scale = 0.95 / peak if peak > 0.95 else 1.0  # never clip
    pcm = array("h", (int(round(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples))
    if sys.byteorder == "big":
        pcm.byteswap()  # WAV is little-endian
    frames = pcm.tobytes()
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    return len(frames) + 44


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    src, out_dir = Path(sys.argv[1]), Path(sys.argv[2])
    only = set(sys.argv[3:])
    try:
        desc = json.loads(src.read_text())
    except (OSError, ValueError) as e:
        sys.exit(f"sfx: {src}: {e}")
    rate = desc.get("rate", 22050)
    out_dir.mkdir(parents=True, exist_ok=True)
    total = 0
    sounds = {n: v for n, v in desc.get("sounds", {}).items() if not only or n in only}
    music = {n: v for n, v in desc.get("music", {}).items() if not only or n in only}
    missing = only - set(sounds) - set(music)
    if missing:
        sys.exit(f"sfx: {src}: no sound or music named {', '.join(sorted(missing))}")
    for name, sound in sounds.items():
        total += write_wav(out_dir / f"{name}.wav", render_sound(name, sound, rate), rate)
    for name, piece in music.items():
        total += write_wav(out_dir / f"{name}.wav", render_music(name, piece, rate), rate)
    print(f"sfx: {len(sounds) + len(music)} files, {total / 1024:.0f} KiB in {out_dir}")


if __name__ == "__main__":
    main()
