#!/usr/bin/env python3
"""Writes docs/story.md, the contact sheet of the story: per chapter a table of its stages in story
order, each with its thumbnail, id, name (and its English), goals as the win panel words them, the
length of its winning replay and its boss.

It reads the story list (Assets/Records/StoryList.json), the stage records (Assets/Records/<path>.json),
the English texts (Assets/Locales/en.json), the thumbnails (Assets/Sprites/Thumbnails/Stages/<Name>.png,
made by tools/art/make_thumbnails.py) and the "# outcome:" line of each stage's winning replay
(tests/StageContent/Replays/<Name>Win.replay). The sheet is committed and checked like the other
generated files (tools/check_generated.py story-sheet): run this again after changing a stage, its
replays or the story list.

Usage: tools/stages/make_contact_sheet.py
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "Assets")
REPLAYS = os.path.join(ROOT, "tests", "StageContent", "Replays")
OUT = os.path.join(ROOT, "docs", "story.md")

CHAPTER_NAMES = ["第一章", "第二章", "第三章", "第四章", "第五章"]
CHAPTER_SIZES = [7, 10, 10, 10, 10]  # Scripts/Stage/StageConstants.h
# The goal sentences of Scripts/Stage/StageGoal.cpp; the number stands between spaces, as the game
# styles it.
GOAL_TEXTS = {
    "CollectCoins": "收集{0}僵币",
    "Collect": "收集{0}个{1}",
    "Destroy": "摧毁{0}个{1}",
    "Kill": "消灭{0}个{1}",
    "NumberOfInjures": "受伤次数不大于{0}次",
    "CompleteTime": "通关时间不大于{0}秒",
    "KillTime": "{0}秒内击败Boss",
}
COMPLETED = "通关"  # a missing goal reads "finish the stage"


def fail(where, message):
    sys.exit("%s: %s" % (where, message))


def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        fail(os.path.relpath(path, ROOT), "cannot be read: %s" % e)


def goal_text(goal, where):
    kind = goal.get("type")
    if kind not in GOAL_TEXTS:
        fail(where, "field \"goals\": unknown goal type %r" % kind)
    number = goal.get("number", 0)
    text = GOAL_TEXTS[kind].replace("{0}", " %d " % number).replace("{1}", goal.get("unit", ""))
    return text.strip(), GOAL_TEXTS[kind], number, goal.get("unit", "")


def english_goal(english, pattern, number, unit):
    if pattern not in english:
        return None
    unit_en = english.get(unit, unit)
    return english[pattern].replace("{0}", " %d " % number).replace("{1}", unit_en).replace("  ", " ").strip()


def boss_name(record, where):
    """The display name of the first boss the stage's map places, or None."""
    if not record.get("isBossStage"):
        return None
    map_ref = record.get("map", "")
    if not map_ref.startswith("@"):
        fail(where, "field \"map\": expected a template reference")
    stage_map = load_json(os.path.join(ASSETS, "Templates", map_ref[1:] + ".json"))
    found = []

    def walk(node):
        if isinstance(node, dict):
            t = node.get("template")
            if isinstance(t, str) and t.startswith("Bosses/"):
                found.append(t)
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(stage_map)
    for t in found:
        boss = load_json(os.path.join(ASSETS, "Templates", t + ".json"))
        for c in boss.get("object", {}).get("components", []):
            if c.get("component") == "Boss" and isinstance(c.get("name"), str):
                return c["name"]
    return "Boss"


def win_length(name):
    """Seconds of the winning replay (its outcome line's time), or None without one."""
    path = os.path.join(REPLAYS, name + "Win.replay")
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("# outcome: "):
                try:
                    return float(json.loads(line[len("# outcome: "):])["time"])
                except (ValueError, KeyError, TypeError):
                    fail(os.path.relpath(path, ROOT), "the '# outcome:' line has no time")
    fail(os.path.relpath(path, ROOT), "no '# outcome:' line")


def cell(text):
    return text.replace("|", "\\|")


def main():
    story = load_json(os.path.join(ASSETS, "Records", "StoryList.json"))
    english = load_json(os.path.join(ASSETS, "Locales", "en.json")).get("texts", {})
    chapters = story.get("chapters")
    if not isinstance(chapters, list):
        fail("Assets/Records/StoryList.json", "field \"chapters\": expected a list")

    out = ["# The story", "",
           "Every stage of the story mode in story order, chapter by chapter: its preview picture, id, name,",
           "the goals as the win panel words them (a stage with fewer than two goals shows 通关, finish the",
           "stage, in their place), the length of its winning replay in seconds of game time and its boss.",
           "Written by `tools/stages/make_contact_sheet.py` from the story list, the stage records, the",
           "thumbnails and the replays in `tests/StageContent/Replays/`; do not edit it by hand.", ""]
    total_stages, total_seconds = 0, 0.0
    body = []
    for k, chapter in enumerate(chapters):
        theme = chapter.get("theme", "")
        title = CHAPTER_NAMES[k] if k < len(CHAPTER_NAMES) else "第%d章" % (k + 1)
        body.append("## %s %s" % (title, theme))
        body.append("")
        en = ": ".join(x for x in (english.get(title), english.get(theme)) if x)
        if en:
            body.append("*%s*" % en)
            body.append("")
        stages = chapter.get("stages", [])
        if not stages:
            body.append("No stages yet.")
            body.append("")
            continue
        body.append("| | Id | Name | Goals | Length | Boss |")
        body.append("|---|---|---|---|---|---|")
        chapter_seconds = 0.0
        first_id = sum(CHAPTER_SIZES[:k])
        for place, path in enumerate(stages):
            if path is None:  # a slot for a stage not made yet: the chapter scene shows it locked
                body.append("| | %d | 敬请期待<br>*not made yet* | | | |" % (first_id + place))
                continue
            where = "Assets/Records/%s.json" % path
            record = load_json(os.path.join(ASSETS, "Records", path + ".json"))
            name = os.path.basename(path)
            picture = os.path.join(ASSETS, "Sprites", "Thumbnails", "Stages", name + ".png")
            if not os.path.isfile(picture):
                fail(os.path.relpath(picture, ROOT), "no thumbnail (run tools/art/make_thumbnails.py)")
            zh = record.get("name", "")
            name_cell = "%s<br>*%s*" % (cell(zh), cell(english[zh])) if zh in english else cell(zh)
            goals = record.get("goals", [])[:2]
            lines = []
            for g in goals:
                text, pattern, number, unit = goal_text(g, where)
                en_goal = english_goal(english, pattern, number, unit)
                lines.append(cell(text) + ("<br>*%s*" % cell(en_goal) if en_goal else ""))
            while len(lines) < 2:
                lines.append(COMPLETED)
            seconds = win_length(name)
            if seconds is not None:
                chapter_seconds += seconds
            boss = boss_name(record, where)
            body.append("| <img src=\"../Assets/Sprites/Thumbnails/Stages/%s.png\" width=\"192\"> "
                        "| %d | %s | %s | %s | %s |" % (name, record.get("id", -1), name_cell, "<br>".join(lines),
                           "%.1f s" % seconds if seconds is not None else "no Win replay",
                           (cell(boss) + ("<br>*%s*" % cell(english[boss]) if boss in english else ""))
                           if boss else ""))
        body.append("")
        made = sum(1 for p in stages if p is not None)
        body.append("%d stages, %.0f s of winning runs." % (made, chapter_seconds))
        body.append("")
        total_stages += made
        total_seconds += chapter_seconds
    out.append("%d stages, %.1f minutes of winning runs in all." % (total_stages, total_seconds / 60))
    out.append("")
    out.extend(body)
    text = "\n".join(out).rstrip("\n") + "\n"
    with open(OUT + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(OUT + ".tmp", OUT)
    print("wrote %s (%d stages)" % (os.path.relpath(OUT, ROOT), total_stages))


if __name__ == "__main__":
    main()
