#!/usr/bin/env python3
"""Writes the front-end scenes and the stage's interface templates as data.

    Scenes/Main.json, Scenes/StoryMode.json, Scenes/Chapter.json
    Templates/UI/StoryStageButton.json  the stage button the chapter scene copies per stage
    Templates/UI/GamingHud.json         bars, touch buttons, toast, swipe hint, frame counter (under the
                                        Gaming scene's canvas, first, so the panels lie above it)
    Templates/UI/GuideCircle.json       the tutorial's ring round the on-screen button to press
    Templates/UI/GamingPanels.json      weapon panel, caption screen and the pad's selection frame (last)
    Templates/UI/PausePanel.json, WinPanel.json, DefeatPanel.json   the outcome and pause panels, which the
                                        Gaming scene names in place
    Animations/Clips/UI/*, Animations/Controllers/UI/*   brain lighting, panel, caption, subtitle and boss
                                        bar animations (the Gaming scene's boss bar names its controller)

Layouts are for a 1920 x 1080 reference matched on height, anchored to the edges they belong to, so
16:10 screens (1728 units wide) keep everything inside. Run it again after changing it; the files come
out the same.

    tools/make_frontend_scenes.py [Assets]
"""
import json
import os
import struct
import sys

BONE = "#F0E4CE"
PLUM = "#3A2240"
AMBER = "#F5B335"
NORMAL_HSV = [0, 0.5, 0.5, 1]
GRAY_HSV = [0, 0.125, 0.25, 1]
CHAPTER_NUMERALS = ["一", "二", "三", "四", "五"]
CHAPTER_THEMES = ["黄昏墓园", "郊外花园", "夜色屋顶", "玻璃温室", "神社庭园"]


# ---- building blocks ----
def obj(name, comps=(), children=(), active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, anchor_max=None):
    return {"component": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset]}


def image(sprite=None, sliced=False, color=None, raycast=False, **extra):
    c = {"component": "UIImage"}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["type"] = "Sliced"
        c["borderScale"] = 0.5
    if color is not None:
        c["color"] = color
    c["raycastTarget"] = raycast
    c.update(extra)
    return c


def filled(sprite, fill=1.0):
    return image(sprite, type="Filled", fillMethod="Horizontal", fillAmount=fill)


def text(t, size=40, color=BONE, align="MiddleCenter", bold=False, rich=None):
    c = {"component": "UIText", "text": t, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["bold"] = True
    if rich is not None:
        c["richText"] = rich
    return c


def label(name, t, size=40, color=BONE, align="MiddleCenter", bold=False, r=None):
    return obj(name, [r or stretch(), text(t, size, color, align, bold)])


def fitted(obj_, smallest):
    """A one-line label for a name: it shrinks down to `smallest`, then ends with an ellipsis. A name is
    shown as the player typed it, never translated."""
    for c in obj_["components"]:
        if c["component"] == "UIText":
            c.update({"wrap": False, "minFontSize": smallest, "ellipsis": True, "localize": False})
    return obj_


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, caption, r, calls, size=44, act_on_press=True, children=()):
    b = {"component": "Button", "onClick": list(calls)}
    if not act_on_press:
        b["actOnPress"] = False
    kids = [label("Label", caption, size, PLUM, bold=True)] if caption else []
    return obj(name, [r, image("UI/Button", sliced=True, raycast=True), b], kids + list(children))


def brain(name, r, color=GRAY_HSV):
    return obj(name, [r, image("FrontEnd/Brain", color=color, material="UI/HSV")])


def canvas(children):
    return obj("Canvas", [{"component": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}],
               children)


# The living backdrop of the menus: the first chapter's graveyard at dusk, drawn by the camera at the
# window's own resolution and shape, its layers sliding past at their own speeds while the hero runs.
# The camera shows 10 units of height; a 2.4:1 screen 24 units wide, so every layer reaches 12 units either
# side of the centre (2560 x 1080 is 23.7 wide), plus the one period it slides before it wraps.
HALF_VIEW = 12.0
GROUND_Y = -3.3
RUN_SPEED = 4.5  # units per second: the ground under the hero's feet, matching the run's stride


def sprite(name, layer="Background", order=0, **extra):
    c = {"component": "SpriteRenderer", "sprite": name, "sortingLayerName": layer, "sortingOrder": order}
    c.update(extra)
    return c


def scroll(speed, period):
    return {"component": "ParallaxScroll", "speed": speed, "period": period}


def world_obj(name, pos, comps=(), children=(), scale=None):
    o = {"name": name, "position": list(pos)}
    if scale is not None:
        o["scale"] = list(scale)
    o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def picture_size(assets, name):
    """A sprite's size in units: its PNG's pixels over its pixels per unit."""
    path = os.path.join(assets, "Sprites", name)
    with open(path + ".png", "rb") as f:
        head = f.read(24)
    w, h = struct.unpack(">II", head[16:24])
    with open(path + ".json") as f:
        ppu = json.load(f)["pixelsPerUnit"]
    return w / ppu, h / ppu


def strip(assets, name, picture, speed, bottom, order, fill):
    """A tiled picture along the whole view and one tile more, sliding by one tile, with its own colour
    reaching down under it so that no sky shows below."""
    tile, height = picture_size(assets, picture)
    width = 2 * HALF_VIEW + tile
    return world_obj(name, (-HALF_VIEW, bottom), [scroll(speed, r4(tile))], [
        world_obj("Picture", (0, 0), [sprite(picture, order=order, drawMode="Tiled", size=[width, r4(height)])]),
        world_obj("Fill", (width / 2, -4.99), [sprite("Demo/White", order=order, color=fill)], scale=(width * 6.25, 62.5)),
    ])


def r4(x):
    return round(x, 4)


def backdrop(assets, hero=1.4):
    ground_tile, earth = picture_size(assets, "FrontEnd/Title/EarthBody")
    ground_width = 2 * HALF_VIEW + ground_tile
    layers = [
        world_obj("Sky", (0, -5.4), [sprite("Backgrounds/Graveyard/Sky")], scale=(2 * HALF_VIEW * 4 + 4, 1.9)),
        world_obj("Moon", (6.3, 1.3), [sprite("Backgrounds/Graveyard/Moon", order=1)]),
        # The far hills at half the stage's density (tools/art/make_title_art.py): a soft silhouette far off.
        strip(assets, "FarHills", "FrontEnd/Title/FarHills", 0.35, GROUND_Y + 0.2, 2, "#4a3a66"),
        strip(assets, "Graves", "FrontEnd/Title/Graves", 1.1, GROUND_Y - 0.6, 3, "#2a2038"),
        world_obj("Ground", (-HALF_VIEW, GROUND_Y), [scroll(RUN_SPEED, r4(ground_tile))], [
            world_obj("Deep", (ground_width / 2, -6), [sprite("Demo/White", "Ground", -2, color="#1d1420")],
                      scale=(ground_width * 6.25, 62.5)),
            world_obj("Body", (0, 0), [sprite("FrontEnd/Title/EarthBody", "Ground", 0, drawMode="Tiled",
                                              size=[r4(ground_width), r4(earth)])]),
            world_obj("Top", (0, 0), [sprite("Terrain/GrassTop", "Ground", 1, drawMode="Tiled", size=[ground_width, 0.48])]),
        ]),
    ]
    if hero:
        # Bigger than in a stage: the title's mascot. Its pictures (the run's, at the density the menus draw
        # them) face left; the negative scale turns it.
        layers.append(world_obj("Hero", (-5.6, GROUND_Y), [], [
            world_obj("Shadow", (0, 0.03), [sprite("Effects/Shadow", "Hero", -1)], scale=(hero, hero)),
            world_obj("Body", (0, 0), [sprite("FrontEnd/Title/Run0", "Hero"), {"component": "Animation", "clip": "UI/TitleRun"}],
                      scale=(-hero, hero)),
        ]))
    return world_obj("Scenery", (0, 0), [{"component": "MenuBackdrop"}], layers)


def shade():
    """A veil between the backdrop and the menu, darker at the edges, so the texts stay readable."""
    return obj("Shade", [stretch(), image(color=[0.06, 0.03, 0.09, 0.35])])


def highlight():
    return obj("Highlight", [rect(anchor=(0, 0)), image("FrontEnd/SelectFrame", sliced=True)], active=False)


def overlay():
    """The pad's selection frame on a canvas above the dialogs'."""
    return obj("Overlay", [{"component": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1,
                            "sortOrder": 30}], [highlight()])


def dialogs():
    return {"name": "DialogCanvas", "template": "Dialogs/DialogCanvas"}


def navigator(cancel=(), only_while_paused=False, path="Overlay/Highlight"):
    n = {"component": "MenuNavigator", "highlight": path, "cancelControls": list(cancel)}
    if only_while_paused:
        n["onlyWhilePaused"] = True
    return n


def modal(name, box_size, box_children, active=False, comps=()):
    """A full-screen panel: a dark backdrop that takes every press and a rounded box in the middle."""
    return obj(name, [stretch()] + list(comps), [
        obj("Backdrop", [stretch(), image(color=[0.05, 0.02, 0.08, 0.72], raycast=True)]),
        obj("Box", [rect(size=box_size), image("UI/Panel", sliced=True, raycast=True)], box_children),
    ], active=active)


def audio():
    """The title music and the interface's click, through the game's mixer."""
    return obj("Audio", [
        {"component": "AudioManager", "audioMixer": "Main", "bgmSource": "Audio/Music"},
        {"component": "ButtonClickSound", "clip": "Click"},
    ], [obj("Music", [{"component": "AudioSource", "clip": "Theme", "loop": True, "playOnAwake": False,
                       "mixer": "Main", "outputGroup": "Master/Music"}])])


def camera():
    return {"name": "Main Camera", "position": [0, 0, -10],
            "components": [{"component": "Camera", "orthographicSize": 5, "backgroundColor": "#1b1526"}]}


def world(assets, hero=1.4):
    """The camera and the backdrop; `hero` is the running hero's size (0: none)."""
    return [camera(), backdrop(assets, hero)]


# ---- scenes ----
def main_scene(assets, first_stage):
    info = obj("PlayerInfo", [rect((40, -40), (620, 230), anchor=(0, 1)), image("UI/Panel", sliced=True)], [
        label("PlayerTitle", "当前玩家", 30, AMBER, "UpperLeft", r=rect((36, -26), (300, 44), anchor=(0, 1))),
        fitted(label("CurrentPlayer", "-", 48, BONE, "MiddleLeft", True, rect((36, -72), (560, 60), anchor=(0, 1))), 28),
        label("ChapterTitle", "章节", 30, AMBER, "UpperLeft", r=rect((36, -150), (90, 44), anchor=(0, 1))),
        label("Chapter", "", 40, BONE, "UpperLeft", True, rect((126, -144), (90, 50), anchor=(0, 1))),
        label("StageTitle", "关卡", 30, AMBER, "UpperLeft", r=rect((236, -150), (90, 44), anchor=(0, 1))),
        label("Stage", "", 40, BONE, "UpperLeft", True, rect((326, -144), (90, 50), anchor=(0, 1))),
    ])
    money = obj("Money", [rect((-40, -40), (460, 110), anchor=(1, 1)), image("UI/Panel", sliced=True)], [
        obj("CoinIcon", [rect((30, 0), (64, 64), anchor=(0, 0.5), pivot=(0, 0.5)), image("FrontEnd/Coin")]),
        label("Coin", "0", 40, BONE, "MiddleLeft", True, rect((104, 0), (120, 60), anchor=(0, 0.5), pivot=(0, 0.5))),
        obj("DiamondIcon", [rect((240, 0), (64, 64), anchor=(0, 0.5), pivot=(0, 0.5)), image("FrontEnd/Diamond")]),
        label("Diamond", "0", 40, BONE, "MiddleLeft", True, rect((314, 0), (120, 60), anchor=(0, 0.5), pivot=(0, 0.5))),
    ])
    # The drawn logo (tools/art/make_title_art.py), a texel per pixel at 1080 lines.
    title = obj("Title", [rect((0, 150), (996, 225)), image("FrontEnd/Logo")])
    menu = obj("Menu", [rect((0, -250), (560, 420))], [
        button("StoryButton", "故事模式", rect((0, 150), (560, 130)), [call("MainScene", "OnClick_OpenStoryMode")], 56),
        button("PlayerButton", "玩家", rect((-145, 10), (270, 100)), [call("DialogCanvas/PlayerManageDialog", "ShowSelf")]),
        button("OptionsButton", "设置", rect((145, 10), (270, 100)), [call("DialogCanvas/OptionsDialog", "ShowSelf")]),
        button("QuitButton", "退出", rect((0, -120), (560, 100)), [call("MainScene", "OnClick_Quit")]),
    ])
    version = label("Version", "v", 28, BONE, "LowerRight", r=rect((-30, 24), (400, 40), anchor=(1, 0)))
    # Credit for the font the game's texts are set in, with a link to its project (Base64 of the address).
    font_link = button("FontLink", "字体：文泉驿", rect((30, 20), (320, 64), anchor=(0, 0)),
                       [call("MainScene", "OnClick_GoToUrl", "aHR0cDovL3dlbnEub3JnLw==")], 30)
    return {"objects": [
        *world(assets),
        audio(),
        canvas([shade(), title, info, money, menu, version, font_link]),
        dialogs(),
        overlay(),
        obj("MainScene", [
            {"component": "MainScene", "textVersion": "Canvas/Version", "textCurrentPlayer": "Canvas/PlayerInfo/CurrentPlayer",
             "textChapter": "Canvas/PlayerInfo/Chapter", "textStage": "Canvas/PlayerInfo/Stage",
             "textCoin": "Canvas/Money/Coin", "textDiamond": "Canvas/Money/Diamond", "stage1": first_stage},
            navigator(),
        ]),
    ]}


def back_button():
    return button("Back", "返回", rect((40, -40), (220, 100), anchor=(0, 1)), [call("Scene", "OnClick_Back")])


def story_mode_scene(assets):
    cards = []
    for c in range(5):
        x = (c - 2) * 340
        cards.append(obj("Chapter%d" % (c + 1), [
            rect((x, -40), (310, 440)), image("FrontEnd/ChapterCard", sliced=True, raycast=True),
            {"component": "Button", "onClick": [call("Canvas/Chapters/Chapter%d" % (c + 1), "OnClick_EnterChapter")]},
            {"component": "ChapterButton", "chapterId": c, "textBrainCount": "Canvas/Chapters/Chapter%d/Brains/Count" % (c + 1),
             "lockMark": "Canvas/Chapters/Chapter%d/Lock" % (c + 1),
             "lockText": "Canvas/Chapters/Chapter%d/Lock/Text" % (c + 1)},
        ], [
            label("Title", "第%s章" % CHAPTER_NUMERALS[c], 56, BONE, bold=True, r=rect((0, -50), (290, 80), anchor=(0.5, 1))),
            label("Theme", CHAPTER_THEMES[c], 36, AMBER, r=rect((0, -130), (290, 60), anchor=(0.5, 1))),
            obj("Brains", [rect((0, 70), (290, 70), anchor=(0.5, 0))], [
                obj("Icon", [rect((-70, 0), (64, 64)), image("FrontEnd/Brain", color=NORMAL_HSV, material="UI/HSV")]),
                label("Count", "0/%d" % (3 * [7, 10, 10, 10, 10][c]), 36, BONE, "MiddleLeft", True, rect((30, 0), (140, 60))),
            ]),
            # Between the theme and the brains: the padlock and, under it, what opens the chapter.
            obj("Lock", [rect((0, 6), (64, 80)), image("FrontEnd/Lock")], [
                label("Text", "", 28, BONE, r=rect((0, -4), (290, 50), anchor=(0.5, 0), pivot=(0.5, 1))),
            ], active=False),
        ]))
    return {"objects": [
        *world(assets, 1.0),
        audio(),
        canvas([
            shade(),
            label("Title", "故事模式", 72, BONE, bold=True, r=rect((0, -50), (800, 110), anchor=(0.5, 1))),
            back_button(),
            obj("Chapters", [rect((0, 70), (1700, 480))], cards),
        ]),
        overlay(),
        obj("Scene", [{"component": "StoryModeScene", "chapterButtonContainer": "Canvas/Chapters"},
                      navigator(["Canvas/Back"])]),
    ]}


def stage_button_template():
    root = "StageButton"
    # The stage's picture across the top, its number on a badge over the picture's corner, the brains
    # below; a locked stage is veiled, with the padlock and what opens it.
    return {"object": obj(root, [
        rect(size=(260, 270)), image("FrontEnd/StageTile", sliced=True, raycast=True),
        {"component": "Button", "actOnPress": False, "onClick": [call(root, "OnClick_OpenPreviewPanel")]},
        {"component": "StoryStageButton", "imageCompleted": root + "/Trophy",
         "brains": [root + "/Brains/Brain%d" % i for i in range(3)],
         "sliverTrophy": "FrontEnd/TrophySilver", "goldTrophy": "FrontEnd/TrophyGold", "lockMark": root + "/Lock",
         "lockText": root + "/Lock/Text", "imageThumbnail": root + "/Thumbnail"},
    ], [
        obj("Thumbnail", [rect((0, -12), (236, 133), anchor=(0.5, 1), pivot=(0.5, 1)), image("FrontEnd/PreviewGraveyard")]),
        label("Number", "1", 48, PLUM, bold=True, r=rect((0, -148), (200, 56), anchor=(0.5, 1), pivot=(0.5, 1))),
        obj("Trophy", [rect((-6, -6), (60, 70), anchor=(1, 1)), image("FrontEnd/TrophySilver")], active=False),
        obj("Brains", [rect((0, 10), (220, 50), anchor=(0.5, 0), pivot=(0.5, 0))],
            [brain("Brain%d" % i, rect(((i - 1) * 58, 0), (50, 50))) for i in range(3)]),
        obj("Lock", [rect(size=(260, 270)), image(color=[0.1, 0.05, 0.12, 0.72])], [
            obj("Icon", [rect((0, 44), (64, 80)), image("FrontEnd/Lock")]),
            label("Text", "", 28, BONE, r=rect((0, -40), (244, 90))),
        ], active=False),
    ])}


def chapter_scene(assets):
    containers = [obj("Chapter%d" % (c + 1), [rect((0, -30), (0, 600), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1))])
                  for c in range(5)]
    preview = modal("StagePreviewPanel", (1200, 760), [
        label("Name", "", 60, BONE, bold=True, r=rect((0, -40), (1100, 80), anchor=(0.5, 1))),
        # The stage's own picture (tools/art/make_thumbnails.py): 480 x 270, a texel per pixel at 1080 lines.
        obj("ThumbnailFrame", [rect((-290, 50), (500, 290)), image("UI/Panel", sliced=True)]),
        obj("Thumbnail", [rect((-290, 50), (480, 270)), image("FrontEnd/PreviewGraveyard")]),
        obj("Brains", [rect((-270, -170), (300, 90))], [brain("Brain%d" % i, rect(((i - 1) * 96, 0), (84, 84))) for i in range(3)]),
        label("GoalsTitle", "关卡目标", 40, AMBER, "UpperLeft", True, rect((310, 170), (480, 60))),
        label("Goal1", "通关", 36, BONE, "UpperLeft", r=rect((310, 90), (480, 120))),
        label("Goal2", "通关", 36, BONE, "UpperLeft", r=rect((310, -40), (480, 120))),
        button("Enter", "开始", rect((180, 60), (320, 110), anchor=(0.5, 0), pivot=(0.5, 0)),
               [call("Canvas/StagePreviewPanel", "OnClick_EnterLevel")], 52),
        button("Close", "关闭", rect((-180, 60), (320, 110), anchor=(0.5, 0), pivot=(0.5, 0)),
               [call("Canvas/StagePreviewPanel", "OnClick_Close")], 52),
    ], comps=[animator("StagePreview"), {"component": "StagePreviewPanel", "textLevelName": "Canvas/StagePreviewPanel/Box/Name",
               "textGoal1": "Canvas/StagePreviewPanel/Box/Goal1", "textGoal2": "Canvas/StagePreviewPanel/Box/Goal2",
               "imageThumbnail": "Canvas/StagePreviewPanel/Box/Thumbnail",
               "brains": ["Canvas/StagePreviewPanel/Box/Brains/Brain%d" % i for i in range(3)],
               "enterGameMask": "@Effects/EnterGameMask"}])
    # The box's goal lines read as rich text (the goal number's colour).
    return {"objects": [
        *world(assets, 0),
        audio(),
        canvas([
            shade(),
            label("Title", "第一章", 72, BONE, bold=True, r=rect((0, -50), (800, 110), anchor=(0.5, 1))),
            back_button(),
            obj("BrainCount", [rect((-40, -40), (300, 100), anchor=(1, 1)), image("UI/Panel", sliced=True)], [
                obj("Icon", [rect((30, 0), (72, 72), anchor=(0, 0.5), pivot=(0, 0.5)),
                             image("FrontEnd/Brain", color=NORMAL_HSV, material="UI/HSV")]),
                label("Count", "0/21", 44, BONE, "MiddleLeft", True, rect((120, 0), (170, 70), anchor=(0, 0.5), pivot=(0, 0.5))),
            ]),
            obj("Stages", [rect((0, -90), (1600, 660)), image(color=[0, 0, 0, 0], raycast=True),
                           {"component": "ScrollView", "content": "Canvas/Stages/Chapter1", "vertical": True}], containers),
            preview,
        ]),
        overlay(),
        obj("Scene", [{"component": "ChapterScene", "scrollRect": "Canvas/Stages",
                       "stageButtonContainers": ["Canvas/Stages/Chapter%d" % (c + 1) for c in range(5)],
                       "textBrainCount": "Canvas/BrainCount/Count", "textChapter": "Canvas/Title",
                       "storyList": "StoryList", "stageButtonTemplate": "@UI/StoryStageButton",
                       "columns": 5, "buttonSpacing": [300, 300]},
                      navigator(["Canvas/StagePreviewPanel/Box/Close", "Canvas/Back"])]),
    ]}


# ---- the stage's interface ----
def status_bar():
    root = "Hud/StatusBar"

    def bar(name, y, fill_sprite, width):
        return obj(name + "Back", [rect((150, y), (width, 34), anchor=(0, 1), pivot=(0, 1)), image("FrontEnd/BarBack", sliced=True)], [
            obj(name, [stretch(4), filled(fill_sprite)]),
        ])

    # The ultimate skill hands the bar its pictures, the back included: the back shows it darkened.
    rage = obj("RageBack", [rect((150, -122), (290, 34), anchor=(0, 1), pivot=(0, 1)),
                            image("FrontEnd/BarBack", sliced=True, color=[0.3, 0.26, 0.34, 1])], [
        obj("RageHighlight", [stretch(4), dict(filled("FrontEnd/BarRage", 0.01), color=[1, 1, 1, 0.4])]),
        obj("Rage", [stretch(4), filled("FrontEnd/BarRage", 0)]),
    ])
    return obj("StatusBar", [
        rect((24, -24), (560, 180), anchor=(0, 1)),
        {"component": "CharacterStatusBar", "healthBar": root + "/HealthBack/Health", "manaBar": root + "/ManaBack/Mana",
         "rageBar": root + "/RageBack/Rage", "rageBarBack": root + "/RageBack",
         "rageBarHighlightLine": root + "/RageBack/RageHighlight"},
    ], [
        obj("Portrait", [rect((0, 0), (140, 140), anchor=(0, 1)), image("UI/Panel", sliced=True)], [
            obj("Face", [stretch(14), image("Demo/ZombieHead")]),
        ]),
        bar("Health", -14, "FrontEnd/BarHealth", 310),
        bar("Mana", -68, "FrontEnd/BarMana", 250),
        rage,
        # Which slab is which: mana pays the weapon skill, full rage starts the ultimate skill.
        label("ManaLabel", "法力", 26, BONE, "MiddleLeft", bold=True, r=rect((410, -68), (90, 34), anchor=(0, 1), pivot=(0, 1))),
        label("RageLabel", "怒气", 26, BONE, "MiddleLeft", bold=True, r=rect((450, -122), (90, 34), anchor=(0, 1), pivot=(0, 1))),
    ])


def touch_button(name, r, icon_sprite=None, caption=None, skill_masks=False, desktop=None, key=None):
    """An on-screen ability button. `desktop`: its rectangle when played with keys (DesktopLayout), with
    `key` the skill whose bound key is written in its corner there."""
    path = "Hud/AbilityButtons/" + name
    kids = []
    if icon_sprite or skill_masks:
        # The weapon button's icon is the hero's weapon's, set at run time; until then the caption shows.
        kids.append(obj("Icon", [stretch(36 if icon_sprite else 14), image(icon_sprite)]))
    if caption:
        kids.append(label("Caption", caption, 64, BONE, bold=True))
    if skill_masks:
        # For the weapon skill's not-enough-mana shade and, over it, its cooldown sweep.
        kids.append(obj("ManaNotEnoughMask", [stretch(6), dict(image("FrontEnd/RoundButton", color=[0.2, 0.45, 1.0, 0.5]),
                                                              enabled=False)]))
        kids.append(obj("CoolingMask", [stretch(6), image("FrontEnd/RoundButton", color=[0.03, 0.01, 0.05, 0.72],
                                                          type="Filled", fillMethod="Radial360", fillOrigin=2,
                                                          fillAmount=0)]))
    kids.append(obj("LockMask", [stretch(6), image("FrontEnd/RoundButton", color=[0.08, 0.04, 0.1, 0.7])], [
        obj("Lock", [rect(size=(70, 88)), image("FrontEnd/Lock")])], active=False))
    if key:
        # A key-cap in the lower right corner, over the masks.
        kids.append(obj("Key", [rect((6, -6), (58, 44), anchor=(1, 0), pivot=(1, 0)), image("UI/Panel", sliced=True),
                                {"component": "SkillKeyHint", "text": path + "/Key/Text", "skill": key}],
                        [label("Text", "", 28, BONE, bold=True)]))
    comps = [r, image("FrontEnd/RoundButton", raycast=True),
             {"component": "InstantButton", "targetGraphic": path, "lockMask": path + "/LockMask"}]
    if desktop:
        comps.append(dict({"component": "DesktopLayout"}, **{k: v for k, v in desktop.items() if k != "component"}))
    if skill_masks:
        comps.append({"component": "WeaponSkillButton", "icon": path + "/Icon", "coolingMask": path + "/CoolingMask",
                      "manaNotEnoughMask": path + "/ManaNotEnoughMask",
                      "caption": path + "/Caption"})
    return obj(name, comps, kids)


def gaming_hud():
    buttons = obj("AbilityButtons", [
        stretch(),
        {"component": "AbilityButtonController",
         "diveButton": "Hud/AbilityButtons/DiveButton", "jumpButton": "Hud/AbilityButtons/JumpButton",
         "weaponSkillButton": "Hud/AbilityButtons/WeaponSkillButton",
         "ultimateSkillButton": "Hud/AbilityButtons/UltimateSkillButton",
         "diveButtonIcoImage": "Hud/AbilityButtons/DiveButton/Icon", "jumpButtonIcoImage": "Hud/AbilityButtons/JumpButton/Icon",
         "spriteJump": "FrontEnd/IconJump", "spriteSlide": "FrontEnd/IconSlide",
         "spriteUp": "FrontEnd/IconUp", "spriteDown": "FrontEnd/IconDown"},
    ], [
        touch_button("DiveButton", rect((60, 60), (220, 220), anchor=(0, 0)), "FrontEnd/IconSlide"),
        touch_button("JumpButton", rect((-60, 60), (220, 220), anchor=(1, 0)), "FrontEnd/IconJump"),
        # With keys the skill buttons leave the road ahead: small, in the lower left corner, behind the hero.
        touch_button("WeaponSkillButton", rect((-300, 70), (160, 160), anchor=(1, 0)), caption="技", skill_masks=True,
                     desktop=rect((40, 76), (120, 120), anchor=(0, 0)), key="WeaponSkill"),
        touch_button("UltimateSkillButton", rect((-90, 310), (160, 160), anchor=(1, 0)), caption="怒",
                     desktop=rect((184, 76), (120, 120), anchor=(0, 0)), key="UltimateSkill"),
    ])
    toast = obj("WarningToast", [rect((0, -200), (560, 120), anchor=(0.5, 1)), image("UI/Panel", sliced=True),
                                 animator("WarningToast"), {"component": "WarningToast"}],
                [label("Text", "危险！", 64, "#FF6A4A", bold=True)], active=False)
    swipe = obj("SwipeGuider", [rect((0, 140), (760, 110), anchor=(0.5, 0)), image("UI/Panel", sliced=True),
                                {"component": "SwipeGuider"}],
                [label("Text", "上下滑动屏幕来移动", 48, BONE, bold=True)], active=False)
    # The one-line message of the guide and the bosses, between the buttons and above the hero's head, so
    # it never hides the hero or the ground ahead.
    subtitle = obj("Subtitle", [rect((0, 600), (1000, 96), anchor=(0.5, 0)),
                                image("UI/Panel", sliced=True, color=[1, 1, 1, 0.92]),
                                animator("Subtitle"), {"component": "Subtitle", "text": "Hud/Subtitle/Text"}],
                   [label("Text", "", 44, BONE, bold=True)], active=False)
    # The ultimate skill's banner across the middle of the screen: its picture and name while time slows.
    banner = obj("UltimateSkillPanel", [rect((0, 120), (900, 200)), image(color=[0.08, 0.04, 0.1, 0.75]),
                                        animator("UltimateSkillPanel", unscaled=True),
                                        {"component": "UltimateSkillPanel", "imageAvatar": "Hud/UltimateSkillPanel/Avatar",
                                         "textName": "Hud/UltimateSkillPanel/Name"}], [
        obj("Avatar", [rect((-330, 0), (180, 180)), image("Demo/ZombieHead")]),
        label("Name", "", 72, AMBER, bold=True, r=rect((90, 0), (620, 160))),
    ], active=False)
    fps = obj("FPSCounter", [rect((24, 20), (260, 40), anchor=(0, 0)), text("FPS: 0.0", 28, "#C8BCD0", "LowerLeft"),
                             {"component": "FPSCounter"}])
    # The speedrun timer (设置), under the status bar; hidden unless chosen.
    timer = obj("SpeedrunTimer", [rect((40, -212), (320, 60), anchor=(0, 1)),
                                  text("0:00.00", 44, BONE, "MiddleLeft", bold=True), {"component": "SpeedrunTimer"}])
    # The tutorial's two controllers; the one that does not match the platform removes itself.
    guide_pc = obj("GuidePC", [{"component": "PCGuideController"}])
    guide_mobile = obj("GuideMobile", [{"component": "MobileGuideController",
                                        "leftControlButton": "Hud/AbilityButtons/DiveButton",
                                        "rightControlButton": "Hud/AbilityButtons/JumpButton",
                                        "weaponSkillButton": "Hud/AbilityButtons/WeaponSkillButton",
                                        "ultimateSkillButton": "Hud/AbilityButtons/UltimateSkillButton",
                                        "guideCircle": "@UI/GuideCircle"}])
    return {"object": obj("Hud", [stretch(), {"component": "GamingPauseControl"}],
                          [status_bar(), buttons, toast, swipe, subtitle, banner, fps, timer, assist_badge((0, -140)),
                           guide_pc, guide_mobile])}


def guide_circle():
    # The ring round the button the tutorial asks for, sized for a button 160 across (the guide scales
    # it to the button); it pulses in real time, since the game runs slowed while it shows.
    return {"object": obj("GuideCircle", [rect(size=(240, 240)), image("Effects/GuideRing"),
                                          {"component": "Animation", "clip": "UI/GuideRingPulse",
                                           "updateMode": "UnscaledTime"}])}


def assist_badge(pos):
    # Under the progress bar (or the boss bar and its name) and on the win panel: the run is slower than
    # the stage's own speed.
    return obj("AssistBadge", [rect(pos, (230, 54), anchor=(0.5, 1)), image("UI/Panel", sliced=True),
                               {"component": "AssistBadge"}],
               [label("Text", "辅助模式", 30, AMBER, bold=True)])


def gaming_panels():
    # The weapon found: its picture, name and what it does, filled from the hero's weapon as it opens.
    box = "Panels/WeaponPanel/Box/"
    weapon = modal("WeaponPanel", (1100, 640), [
        label("Title", "获得武器", 72, AMBER, bold=True, r=rect((0, -40), (1000, 100), anchor=(0.5, 1))),
        obj("IconPlate", [rect((-370, 40), (220, 220)), image("FrontEnd/RoundButton")], [
            obj("Icon", [stretch(24), image()])]),
        label("Name", "", 60, AMBER, "MiddleLeft", bold=True, r=rect((130, 115), (700, 80))),
        label("Description", "", 38, BONE, "UpperLeft", r=rect((130, 0), (700, 150))),
        label("Text", "按下技能键发射武器，每次发射消耗法力。", 34, "#C8BCD0", r=rect((0, 175), (1000, 60), anchor=(0.5, 0))),
        button("Continue", "继续", rect((0, 50), (340, 110), anchor=(0.5, 0), pivot=(0.5, 0)),
               [call("Panels/WeaponPanel", "OnClick_Continue")], 52),
    ], comps=[{"component": "WeaponPanel", "icon": box + "IconPlate/Icon", "weaponName": box + "Name",
               "weaponDescription": box + "Description"}])
    transition = obj("Transition", [stretch(), animator("Transition", unscaled=True), {"component": "Transition", "text": "Panels/Transition/Text",
                                                "blackMask": "Panels/Transition/BlackMask"}], [
        obj("BlackMask", [stretch(), image(color=[0, 0, 0, 1], raycast=True)]),
        label("Text", "", 96, BONE, bold=True),
    ], active=False)
    frame = obj("Highlight", [rect(anchor=(0, 0)), image("FrontEnd/SelectFrame", sliced=True)], active=False)
    return {"object": obj("Panels", [stretch(), navigator(only_while_paused=True, path="Panels/Highlight"),
                                     {"component": "ButtonClickSound", "clip": "Click"}],
                          [weapon, transition, frame])}


def animations():
    """Clips and controllers of the interface: (relative path, data)."""
    clips = {
        # The title's hero runs in place as the ground slides under it: the run's eight frames, no events.
        "TitleRun": {"length": 0.5, "loop": True, "curves": [
            {"property": "SpriteRenderer.sprite", "keys": [[i * 0.0625, "FrontEnd/Title/Run%d" % i] for i in range(8)]}]},
        "BrainLight": {"length": 0.6, "curves": [
            {"property": "UIImage.color", "keys": [[0, GRAY_HSV], [0.3, NORMAL_HSV]]},
            {"property": "localScale.x", "keys": [[0, 1], [0.2, 1.35], [0.6, 1]]},
            {"property": "localScale.y", "keys": [[0, 1], [0.2, 1.35], [0.6, 1]]}]},
        "PanelAppear": {"length": 0.2, "curves": [
            {"path": "Box", "property": "localScale.x", "keys": [[0, 0.85], [0.2, 1]]},
            {"path": "Box", "property": "localScale.y", "keys": [[0, 0.85], [0.2, 1]]}]},
        "PanelDisappear": {"length": 0.2, "curves": [
            {"path": "Box", "property": "localScale.x", "keys": [[0, 1], [0.2, 0.85]]},
            {"path": "Box", "property": "localScale.y", "keys": [[0, 1], [0.2, 0.85]]}],
            "events": [{"time": 0.2, "method": "Event_Hide"}]},
        "ToastBlink": {"length": 2.0, "curves": [
            {"property": "localScale.x", "keys": [[0, 0.6], [0.15, 1.1], [0.3, 1], [1.0, 1.05], [1.7, 1], [2.0, 0.6]]},
            {"property": "localScale.y", "keys": [[0, 0.6], [0.15, 1.1], [0.3, 1], [1.0, 1.05], [1.7, 1], [2.0, 0.6]]}],
            "events": [{"time": 2.0, "method": "Event_Hide"}]},
        # The subtitle line fades in as it is shown and out when its time is up.
        "SubtitleShow": {"length": 0.25, "curves": [
            {"property": "UIImage.color", "keys": [[0, [1, 1, 1, 0]], [0.25, [1, 1, 1, 0.92]]]},
            {"path": "Text", "property": "UIText.color", "keys": [[0, [0.94, 0.89, 0.81, 0]], [0.25, [0.94, 0.89, 0.81, 1]]]}]},
        "SubtitleHide": {"length": 0.3, "curves": [
            {"property": "UIImage.color", "keys": [[0, [1, 1, 1, 0.92]], [0.3, [1, 1, 1, 0]]]},
            {"path": "Text", "property": "UIText.color", "keys": [[0, [0.94, 0.89, 0.81, 1]], [0.3, [0.94, 0.89, 0.81, 0]]]}],
            "events": [{"time": 0.3, "method": "Event_Hide"}]},
        # The tutorial's ring breathes in and out round its button.
        "GuideRingPulse": {"length": 0.8, "loop": True, "curves": [
            {"property": "localScale.x", "keys": [[0, 1], [0.4, 1.14], [0.8, 1]]},
            {"property": "localScale.y", "keys": [[0, 1], [0.4, 1.14], [0.8, 1]]},
            {"property": "UIImage.color", "keys": [[0, [1, 1, 1, 1]], [0.4, [1, 1, 1, 0.7]], [0.8, [1, 1, 1, 1]]]}]},
        # The boss bar opens out from its middle while it shows nothing of the boss (its first 0.75 s).
        "BossBarEnter": {"length": 0.75, "curves": [
            {"property": "localScale.x", "keys": [[0, 0], [0.45, 1.04], [0.6, 1]]},
            {"property": "localScale.y", "keys": [[0, 0.4], [0.45, 1]]},
            {"path": "Name", "property": "UIText.color", "keys": [[0, [0.94, 0.89, 0.81, 0]], [0.35, [0.94, 0.89, 0.81, 0]],
                                                                  [0.75, [0.94, 0.89, 0.81, 1]]]}]},
        "TransitionShow": {"length": 0.5, "curves": [
            {"path": "Text", "property": "UIText.color", "keys": [[0, [0.94, 0.89, 0.81, 0]], [0.5, [0.94, 0.89, 0.81, 1]]]}]},
        "TransitionHide": {"length": 0.5, "curves": [
            {"path": "Text", "property": "UIText.color", "keys": [[0, [0.94, 0.89, 0.81, 1]], [0.5, [0.94, 0.89, 0.81, 0]]]},
            {"path": "BlackMask", "property": "UIImage.color", "keys": [[0, [0, 0, 0, 1]], [0.5, [0, 0, 0, 0]]]}],
            "events": [{"time": 0.5, "method": "Event_Hide"}]},
        # The banner sweeps in, holds while time runs slow, and sweeps out; it runs on real time.
        "UltimateSkillBanner": {"length": 1.4, "curves": [
            {"property": "localScale.x", "keys": [[0, 0], [0.15, 1.05], [0.25, 1], [1.2, 1], [1.4, 0]]},
            {"property": "localScale.y", "keys": [[0, 0.6], [0.15, 1], [1.2, 1], [1.4, 0.6]]}],
            "events": [{"time": 0, "method": "Event_SlowTime"}, {"time": 1.2, "method": "Event_ResetTime"},
                       {"time": 1.4, "method": "Event_OnClose"}]},
    }
    controllers = {
        "BrainLight": {"layers": [{"name": "Base", "states": [{"name": "Light", "clip": "UI/BrainLight"}]}]},
        "StagePreview": {"layers": [{"name": "Base", "states": [
            {"name": "Appear", "clip": "UI/PanelAppear"}, {"name": "Disappear", "clip": "UI/PanelDisappear"}]}]},
        "Subtitle": {"parameters": {"Hide": False}, "layers": [{"name": "Base", "states": [
            {"name": "Show", "clip": "UI/SubtitleShow"}, {"name": "Hide", "clip": "UI/SubtitleHide"}],
            "transitions": [{"from": "Show", "to": "Hide", "when": {"Hide": True}}]}]},
        "BossHealthBar": {"layers": [{"name": "Base", "states": [{"name": "Enter", "clip": "UI/BossBarEnter"}]}]},
        "WarningToast": {"layers": [{"name": "Base", "states": [{"name": "Show", "clip": "UI/ToastBlink"}]}]},
        "UltimateSkillPanel": {"layers": [{"name": "Base", "states": [{"name": "Show", "clip": "UI/UltimateSkillBanner"}]}]},
        "Transition": {"parameters": {"Hide": False}, "layers": [{"name": "Base", "states": [
            {"name": "Show", "clip": "UI/TransitionShow"}, {"name": "Hide", "clip": "UI/TransitionHide"}],
            "transitions": [{"from": "Show", "to": "Hide", "when": {"Hide": True}}]}]},
    }
    out = [("Animations/Clips/UI/%s.json" % k, v) for k, v in clips.items()]
    out += [("Animations/Controllers/UI/%s.json" % k, v) for k, v in controllers.items()]
    return out


def animator(controller, unscaled=False, enabled=True):
    a = {"component": "Animator", "controller": "UI/" + controller}
    if unscaled:
        a["updateMode"] = "UnscaledTime"
    if not enabled:
        a["enabled"] = False
    return a


def panel_button(root, name, caption, x, method, y=50, width=300):
    return button(name, caption, rect((x, y), (width, 104), anchor=(0.5, 0), pivot=(0.5, 0)), [call(root, method)], 46)


def goal_line(name, brain_name, y, brain_comps=()):
    return [obj(brain_name, [rect((-360, y), (76, 76)), image("FrontEnd/Brain", color=GRAY_HSV, material="UI/HSV")] + list(brain_comps)),
            label(name, "通关", 38, BONE, "MiddleLeft", r=rect((60, y), (760, 90)))]


def pause_panel():
    root = "PausePanel"
    box = root + "/Box"
    return {"object": modal(root, (1000, 800), [
        label("Title", "暂停", 72, BONE, bold=True, r=rect((0, -40), (600, 100), anchor=(0.5, 1))),
        obj("Brains", [rect((0, -200), (320, 100), anchor=(0.5, 1))],
            [brain("Brain%d" % i, rect(((i - 1) * 100, 0), (88, 88))) for i in range(3)]),
        obj("GoalBar", [rect((0, -10), (900, 220))], [
            label("Goal1", "通关", 38, BONE, r=rect((0, 50), (880, 90))),
            label("Goal2", "通关", 38, BONE, r=rect((0, -50), (880, 90))),
        ]),
        panel_button(root, "Resume", "继续", -330, "OnClick_Resume", width=200),
        panel_button(root, "Restart", "重来", -110, "OnClick_Restart", width=200),
        panel_button(root, "Back", "返回", 110, "OnClick_Back", width=200),
        panel_button(root, "Main", "主页", 330, "OnClick_Main", width=200),
    ], comps=[{"component": "PausePanel", "goalBar": box + "/GoalBar", "textGoal1State": box + "/GoalBar/Goal1",
               "textGoal2State": box + "/GoalBar/Goal2", "brains": [box + "/Brains/Brain%d" % i for i in range(3)]}])}


def win_panel():
    root = "WinPanel"
    box = root + "/Box"
    return {"object": modal(root, (1000, 760), [
        label("Title", "过关！", 80, AMBER, bold=True, r=rect((0, -40), (600, 110), anchor=(0.5, 1))),
        obj("Completed", [rect((-360, 130), (76, 76)), image("FrontEnd/Brain", color=NORMAL_HSV, material="UI/HSV")]),
        label("CompletedText", "通关", 38, BONE, "MiddleLeft", r=rect((60, 130), (760, 90))),
    ] + goal_line("Goal1", "Goal1Brain", 30, [animator("BrainLight", unscaled=True, enabled=False)])
      + goal_line("Goal2", "Goal2Brain", -70, [animator("BrainLight", unscaled=True, enabled=False)]) + [
        obj("GoldTrophy", [rect((-40, -30), (120, 140), anchor=(1, 1), pivot=(1, 1)), image("FrontEnd/TrophyGold")], [
            label("Label", "无伤通关", 30, AMBER, r=rect((0, -20), (200, 44), anchor=(0.5, 0), pivot=(0.5, 1)))],
            active=False),
        assist_badge((0, -150)),
        panel_button(root, "Continue", "继续", 0, "OnClick_Continue"),
    ], comps=[{"component": "WinPanel", "goal1Brain": box + "/Goal1Brain", "goal2Brain": box + "/Goal2Brain",
               "goal1Text": box + "/Goal1", "goal2Text": box + "/Goal2", "goldTrophy": box + "/GoldTrophy"}])}


def defeat_panel():
    root = "DefeatPanel"
    box = root + "/Box"
    progress = box + "/Progress"
    return {"object": modal(root, (1000, 700), [
        label("Title", "失败", 80, "#E8705A", bold=True, r=rect((0, -40), (600, 110), anchor=(0.5, 1))),
        obj("Image", [rect((0, 90), (200, 200)), image("Hero/Death4")]),
        obj("Progress", [rect((0, -70), (720, 40)), image("FrontEnd/BarBack", sliced=True),
                         {"component": "SuperProgressBar", "bar": progress + "/Bar", "head": progress + "/Head",
                          "percent": progress + "/Percent"}], [
            obj("Bar", [stretch(5), filled("FrontEnd/BarProgress", 0)]),
            obj("Head", [rect((0, 0), (56, 56), anchor=(0, 0.5)), image("FrontEnd/BarHead")]),
            label("Percent", "0%", 36, BONE, "MiddleLeft", True, rect((20, 0), (140, 50), anchor=(1, 0.5), pivot=(0, 0.5))),
        ]),
        panel_button(root, "Back", "返回", -170, "OnClick_Back"),
        panel_button(root, "Restart", "重来", 170, "OnClick_Restart"),
    ], comps=[{"component": "DefeatPanel", "imageDefeat": box + "/Image", "overtimeSprite": "Hero/Death4",
               "progressBar": progress}])}


def story_list(assets):
    """Every stage record that exists, placed by its id; the rest of each chapter stays empty."""
    counts = [7, 10, 10, 10, 10]
    chapters = [{"theme": CHAPTER_THEMES[c], "stages": [None] * counts[c]} for c in range(5)]
    records = os.path.join(assets, "Records")
    placed = {}
    for folder, _, files in sorted(os.walk(records)):
        # Trial records are for runs from the command line and tests, not for the story.
        if os.path.relpath(folder, records).split(os.sep)[0] == "Trials":
            continue
        for f in sorted(files):
            if not f.endswith(".json"):
                continue
            path = os.path.join(folder, f)
            with open(path, encoding="utf-8") as h:
                data = json.load(h)
            if data.get("record") != "StageAsset":
                continue
            sid = data.get("id", 0)
            c, first = 0, 0
            while c < 5 and sid >= first + counts[c]:
                first += counts[c]
                c += 1
            name = os.path.relpath(path, records)[:-5]
            if sid in placed:
                sys.exit("Records/%s.json: field \"id\": id %d is taken by Records/%s.json" % (name, sid, placed[sid]))
            placed[sid] = name
            if c < 5:
                chapters[c]["stages"][sid - first] = name
    for ch in chapters:
        while ch["stages"] and ch["stages"][-1] is None:
            ch["stages"].pop()
    return {"record": "StoryList", "chapters": chapters}


def write(assets, rel, data):
    path = os.path.join(assets, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Assets")
    stories = story_list(assets)
    write(assets, "Scenes/Main.json", main_scene(assets, stories["chapters"][0]["stages"][0]))
    write(assets, "Scenes/StoryMode.json", story_mode_scene(assets))
    write(assets, "Scenes/Chapter.json", chapter_scene(assets))
    write(assets, "Templates/UI/StoryStageButton.json", stage_button_template())
    write(assets, "Templates/UI/GamingHud.json", gaming_hud())
    write(assets, "Templates/UI/GamingPanels.json", gaming_panels())
    write(assets, "Templates/UI/GuideCircle.json", guide_circle())
    write(assets, "Records/StoryList.json", stories)
    write(assets, "Templates/UI/PausePanel.json", pause_panel())
    write(assets, "Templates/UI/WinPanel.json", win_panel())
    write(assets, "Templates/UI/DefeatPanel.json", defeat_panel())
    for rel, data in animations():
        write(assets, rel, data)


if __name__ == "__main__":
    main()
