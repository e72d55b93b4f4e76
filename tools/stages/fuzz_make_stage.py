#!/usr/bin/env python3
"""Random-mutation fuzzing of the stage tool's input (the tool is Python, so libFuzzer does not apply).

Takes the stage sources in fuzz/corpus/StageTool, mutates them (lines dropped, doubled, swapped or
taken from another source; numbers replaced by edge values; words swapped for other keywords; bytes
flipped, cut or inserted, invalid UTF-8 included) and expands each with the tool in this process. The
tool may refuse a source with its own message (StageError); any other exception, or an expansion whose
files are not plain JSON (NaN, infinity), is a finding: the source is kept in the findings folder and
the run fails.

    tools/stages/fuzz_make_stage.py SECONDS [FINDINGS_DIR] [SEED]
"""
import json
import os
import random
import signal
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import make_stage  # noqa: E402

PER_RUN_SECONDS = 5
NUMBERS = ["0", "-0", "-1", "1", "0.0001", "1e-320", "3", "7.5", "-7.5", "1e9", "-1e9", "1e308", "1e400",
           "-1e400", "nan", "inf", "-inf", "9" * 30, "2147483648", "-2147483649", "0x10", "1_000", "½", ""]
WORDS = sorted(make_stage.KEYS | set(make_stage.GOALS) | set(make_stage.ORBS) | set(make_stage.PLANTS) |
               set(make_stage.THEMES) | set(make_stage.DECOR) | {"decor", "Music/Garden", "Music/Nothing"} |
               {"flat", "slope", "up", "down", "gap", "rope", "board", "coins", "orb", "plant", "gate",
                "bounce", "end", "course", "id", "name", "folder", "theme", "music", "goal", "countdown",
                "spawn", "boss", "graveyard", "map-change", "land", "bgm", "delay", "Rope01", "Land02", "#",
                "\t", "  "})


def mutate(rng, text, others):
    lines = text.split("\n")
    for _ in range(rng.randint(1, 6)):
        op = rng.randrange(9)
        i = rng.randrange(len(lines)) if lines else 0
        if op == 0 and lines:
            del lines[i]
        elif op == 1 and lines:
            lines.insert(i, lines[i])
        elif op == 2 and len(lines) > 1:
            j = rng.randrange(len(lines))
            lines[i], lines[j] = lines[j], lines[i]
        elif op == 3:
            other = rng.choice(others).split("\n")
            lines.insert(i, rng.choice(other))
        elif op in (4, 5) and lines:
            words = lines[i].split(" ")
            k = rng.randrange(len(words))
            words[k] = rng.choice(NUMBERS if op == 4 else WORDS)
            lines[i] = " ".join(words)
        elif op == 6 and lines:
            lines[i] = ("  " if not lines[i].startswith(" ") else "") + lines[i].lstrip(" ")
        elif op == 7:
            lines.insert(i, " ".join(rng.choice(WORDS + NUMBERS) for _ in range(rng.randint(1, 5))))
        elif op == 8 and lines:
            lines[i] = lines[i][: rng.randrange(len(lines[i]) + 1)]
    data = "\n".join(lines).encode("utf-8")
    if rng.random() < 0.15:
        b = bytearray(data)
        for _ in range(rng.randint(1, 4)):
            pos = rng.randrange(len(b) + 1)
            choice = rng.randrange(3)
            if choice == 0 and b:
                b[min(pos, len(b) - 1)] = rng.randrange(256)
            elif choice == 1:
                b[pos:pos] = bytes([rng.choice([0, 0xFF, 0xC3, 0xE5, 0x0D, 0x0A, 0x20])])
            else:
                del b[pos : pos + rng.randint(1, 8)]
        data = bytes(b)
    return data


def main(argv):
    seconds = float(argv[1]) if len(argv) > 1 else 20
    findings = argv[2] if len(argv) > 2 else os.path.join(ROOT, "build", "fuzz", "findings")
    seed = int(argv[3]) if len(argv) > 3 else int(time.time())
    corpus = os.path.join(ROOT, "fuzz", "corpus", "StageTool")
    seeds = [open(os.path.join(corpus, f), encoding="utf-8").read() for f in sorted(os.listdir(corpus))]
    rng = random.Random(seed)
    runs = refused = expanded = found = 0
    deadline = time.monotonic() + seconds

    def too_slow(signum, frame):
        raise TimeoutError("one expansion took more than %d s" % PER_RUN_SECONDS)

    signal.signal(signal.SIGALRM, too_slow)
    with tempfile.TemporaryDirectory(prefix="rotrunner-stagefuzz-") as tmp:
        path = os.path.join(tmp, "Fuzz.stage")
        while time.monotonic() < deadline:
            data = mutate(rng, rng.choice(seeds), seeds)
            with open(path, "wb") as f:
                f.write(data)
            runs += 1
            signal.alarm(PER_RUN_SECONDS)
            try:
                for text in make_stage.expand(path).values():
                    json.loads(text, parse_constant=lambda c: (_ for _ in ()).throw(ValueError(c)))
                expanded += 1
            except make_stage.StageError:
                refused += 1
            except Exception:  # a traceback instead of the tool's own message
                found += 1
                os.makedirs(findings, exist_ok=True)
                kept = os.path.join(findings, "StageTool-%d.stage" % found)
                with open(kept, "wb") as f:
                    f.write(data)
                sys.stderr.write("fuzz_make_stage: finding kept as %s\n%s\n" % (kept, traceback.format_exc()))
                if found >= 5:
                    break
            finally:
                signal.alarm(0)
    print("fuzz_make_stage: seed %d, %d runs in %.0f s: %d expanded, %d refused with the tool's message, "
          "%d findings" % (seed, runs, seconds, expanded, refused, found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
