#!/usr/bin/env python3
"""Checks that the committed output of the content tools is exactly what the tools make now.

    tools/check_generated.py [name ...]     (default: every tool below)

Each tool runs in a scratch copy of the repository's Art/, Assets/, docs/, tools/ and stored replays, as it
would in the repository itself; every file it writes must equal the committed one, byte for byte. A file edited by
hand, or a tool changed without running it, fails with the files that differ. Exit 0: all equal; 1: some
differ (or a tool failed); 77: a tool cannot run on this machine (a missing library), nothing checked.
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COPIED = ["Art", "Assets", "docs", "tools", "tests/StageContent/Replays"]

# name: (command run from the scratch root, Python modules it needs)
TOOLS = {
    "frontend-scenes": (["python3", "tools/make_frontend_scenes.py"], []),
    "dialog-templates": (["python3", "tools/make_dialog_templates.py"], []),
    "frontend-art": (["python3", "tools/make_frontend_art.py"], []),
    "ui-art": (["python3", "tools/make_ui_art.py"], []),
    "vector-art": (["python3", "tools/render_art.py"], []),
    # Debian's python3-cairo is a module of the system Python.
    "stage-art": (["/usr/bin/python3", "tools/art/make_stage_art.py"], ["cairo"]),
    "effect-art": (["/usr/bin/python3", "tools/art/make_effect_art.py"], ["cairo"]),
    "weapon-art": (["/usr/bin/python3", "tools/art/make_weapon_art.py"], ["cairo"]),
    "title-art": (["/usr/bin/python3", "tools/art/make_title_art.py"], ["cairo"]),
    "thumbnails": (["/usr/bin/python3", "tools/art/make_thumbnails.py"], ["cairo"]),
    "boss-art": (["/usr/bin/python3", "tools/art/make_boss_art.py"], ["cairo"]),
    "raider-art": (["/usr/bin/python3", "tools/art/make_raider_art.py"], ["cairo"]),
    "shikigami-art": (["/usr/bin/python3", "tools/art/make_shikigami_art.py"], ["cairo"]),
    "theme-art": (["/usr/bin/python3", "tools/art/make_theme_art.py"], ["cairo"]),
    "ultimate-art": (["/usr/bin/python3", "tools/art/make_ultimate_art.py"], ["cairo"]),
    "sounds": (["python3", "tools/sfx/sfx.py", "tools/sfx/sounds.json", "Assets/Sounds"], []),
    "story-sheet": (["python3", "tools/stages/make_contact_sheet.py"], []),
}


def snapshot(root):
    """Path -> (size, mtime_ns) of every file under the copied folders."""
    seen = {}
    for top in COPIED:
        for d, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = [x for x in dirs if x != "__pycache__"]
            for f in files:
                p = os.path.join(d, f)
                st = os.stat(p)
                seen[os.path.relpath(p, root)] = (st.st_size, st.st_mtime_ns)
    return seen


def check(name):
    command, modules = TOOLS[name]
    for m in modules:
        probe = subprocess.run([command[0], "-c", "import " + m], capture_output=True)
        if probe.returncode != 0:
            print("%s: skipped, %s cannot import %s" % (name, command[0], m))
            return 77
    with tempfile.TemporaryDirectory(prefix="rotrunner-gen-") as scratch:
        for top in COPIED:
            shutil.copytree(os.path.join(ROOT, top), os.path.join(scratch, top), copy_function=shutil.copy2)
        before = snapshot(scratch)
        env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
        run = subprocess.run(command, cwd=scratch, env=env, capture_output=True, text=True)
        if run.returncode != 0:
            print("%s: %s failed:\n%s" % (name, " ".join(command), run.stderr))
            return 1
        after = snapshot(scratch)
        written = sorted(p for p, st in after.items() if before.get(p) != st)
        if not written:
            print("%s: %s wrote nothing" % (name, " ".join(command)))
            return 1
        differ = []
        for p in written:
            committed = os.path.join(ROOT, p)
            if not os.path.isfile(committed):
                differ.append(p + " (not committed)")
            elif not filecmp.cmp(committed, os.path.join(scratch, p), shallow=False):
                differ.append(p)
        if differ:
            print("%s: these committed files are not what `%s` makes (edited by hand, or the tool changed "
                  "without being run); run it and commit the result:\n  %s"
                  % (name, " ".join(command[1:]), "\n  ".join(differ)))
            return 1
        print("%s: %d files equal the tool's output" % (name, len(written)))
        return 0


def main(argv):
    names = argv[1:] or list(TOOLS)
    unknown = [n for n in names if n not in TOOLS]
    if unknown:
        print("unknown tool %s (known: %s)" % (", ".join(unknown), ", ".join(TOOLS)), file=sys.stderr)
        return 2
    results = [check(n) for n in names]
    if any(r == 1 for r in results):
        return 1
    return 77 if all(r == 77 for r in results) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
