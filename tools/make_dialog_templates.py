#!/usr/bin/env python3
"""Writes the dialog templates (Assets/Templates/Dialogs) from one description of their layout.

Each dialog is a rounded plum panel on a 1920 x 1080 canvas with bone-white text, bone buttons with plum
captions and a round close button; it grows into place at each showing (clip UI/DialogAppear, controller
UI/Dialog, written beside the other interface animations). DialogCanvas holds the click-blocking board, the six dialogs (each
pointing to the board) and the subtitle line; a scene includes it with {"template": "Dialogs/DialogCanvas"}
and opens a dialog by calling ShowSelf on "DialogCanvas/<Dialog>".

    tools/make_dialog_templates.py [Assets/Templates/Dialogs]
"""
import json
import os
import sys

BONE = "#F0E4CE"
PLUM_TEXT = "#3B1F3A"
MUTED = "#9C8A9E"
AMBER = "#F5B335"
BOARD = "#12081ACC"
# Characters a profile name may not hold: "-" joins the names in the stored list, the rest cannot be in
# a file name on some system.
REFUSED = "-/\\:*?\"<>|"


def rect(size, pos=(0, 0), anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"component": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0)):
    return rect([-inset[0], -inset[1]], anchor_min=(0, 0), anchor_max=(1, 1))


def text(name, value, size, pos, font, color=BONE, align="MiddleCenter", bold=False, wrap=True, raycast=False):
    t = {"component": "UIText", "text": value, "fontSize": font, "color": color, "alignment": align,
         "wrap": wrap, "raycastTarget": raycast}
    if bold:
        t["bold"] = True
    return {"name": name, "components": [rect(size, pos), t]}


def title(value):
    return {"name": "Title", "components": [
        rect([-120, 84], [0, -40], anchor_min=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)),
        {"component": "UIText", "text": value, "fontSize": 52, "color": BONE, "alignment": "MiddleCenter",
         "bold": True, "wrap": False, "raycastTarget": False}]}


def button(name, caption, size, pos, calls, sprite="UI/Button", caption_color=PLUM_TEXT, font=40,
           act_on_press=True, label_name="Label"):
    b = {"component": "Button", "onClick": calls}
    if not act_on_press:
        b["actOnPress"] = False
    return {"name": name, "components": [
        rect(size, pos),
        {"component": "UIImage", "sprite": sprite, "type": "Sliced", "borderScale": 0.5},
        b],
        "children": [{"name": label_name, "components": [
            stretch((24, 8)),
            {"component": "UIText", "text": caption, "fontSize": font, "color": caption_color,
             "alignment": "MiddleCenter", "bold": True, "wrap": False, "raycastTarget": False}]}]}


def close_button(root, size):
    return {"name": "CloseButton", "components": [
        rect([72, 72], [-22, -22], anchor_min=(1, 1), anchor_max=(1, 1), pivot=(1, 1)),
        {"component": "UIImage", "sprite": "UI/Close"},
        {"component": "Button", "onClick": [call(root, "HideSelf")]}]}


def call(target, method):
    return {"target": target, "method": method}


def panel(name, size, component, children):
    # The animator restarts whenever the dialog opens; real time, so a dialog over a stopped game opens too.
    return {"name": name, "active": False, "components": [
        rect(size),
        {"component": "UIImage", "sprite": "UI/Panel", "type": "Sliced", "borderScale": 0.5},
        {"component": "Animator", "controller": "UI/Dialog", "updateMode": "UnscaledTime"},
        component], "children": children}


# The opening of every dialog: a short grow from slightly small, like the stage panels.
ANIMATIONS = {
    "Clips/UI/DialogAppear": {"length": 0.2, "curves": [
        {"property": "localScale.x", "keys": [[0, 0.85], [0.2, 1]]},
        {"property": "localScale.y", "keys": [[0, 0.85], [0.2, 1]]}]},
    "Controllers/UI/Dialog": {"layers": [{"name": "Base", "states": [
        {"name": "Appear", "clip": "UI/DialogAppear"}]}]},
}


def slider(name, pos, root, method):
    base = root + "/" + name
    return {"name": name, "components": [
        rect([520, 36], pos),
        {"component": "UIImage", "sprite": "UI/SliderTrack", "type": "Sliced", "borderScale": 0.5},
        {"component": "Slider", "value": 1, "fillRect": base + "/FillArea/Fill",
         "handleRect": base + "/HandleArea/Handle", "onValueChanged": [call(root, method)]}],
        "children": [
            {"name": "FillArea", "components": [stretch()], "children": [
                {"name": "Fill", "components": [
                    rect([0, 0], anchor_min=(0, 0), anchor_max=(1, 1)),
                    {"component": "UIImage", "sprite": "UI/SliderFill", "type": "Sliced", "borderScale": 0.5,
                     "raycastTarget": False}]}]},
            {"name": "HandleArea", "components": [stretch((36, 0))], "children": [
                {"name": "Handle", "components": [rect([64, 64]), {"component": "UIImage", "sprite": "UI/Knob"}]}]}]}


def message_dialog():
    r = "MessageDialog"
    return panel(r, [920, 520], {"component": "MessageDialog", "textTitle": r + "/Title",
                                 "textContent": r + "/Content"}, [
        title(""),
        text("Content", "", [760, 220], [0, 20], 38),
        button("OkButton", "确定", [280, 96], [0, -180], [call(r, "HideSelf")]),
    ])


def ensure_dialog():
    r = "EnsureDialog"
    return panel(r, [920, 520], {"component": "EnsureDialog", "textTitle": r + "/Title",
                                 "textContent": r + "/Content", "textPositive": r + "/PositiveButton/Label",
                                 "textNegative": r + "/NegativeButton/Label"}, [
        title(""),
        text("Content", "", [760, 220], [0, 20], 38),
        button("PositiveButton", "确定", [280, 96], [-170, -180], [call(r, "OnClick_Positive")]),
        button("NegativeButton", "取消", [280, 96], [170, -180], [call(r, "OnClick_Negative")]),
    ])


def input_dialog():
    r = "InputDialog"
    field = {"name": "InputField", "components": [
        rect([680, 84], [0, -10]),
        {"component": "UIImage", "sprite": "UI/InputField", "type": "Sliced", "borderScale": 0.5},
        {"component": "InputField", "textComponent": r + "/InputField/Text",
         "placeholder": r + "/InputField/Placeholder", "characterLimit": 32,
         "onSubmit": [call(r, "OnClick_Commit")]}],
        "children": [
            {"name": "Placeholder", "components": [
                stretch((44, 12)),
                {"component": "UIText", "text": "最多32个字", "fontSize": 36, "color": MUTED,
                 "alignment": "MiddleLeft", "wrap": False, "raycastTarget": False}]},
            {"name": "Text", "components": [
                stretch((44, 12)),
                {"component": "UIText", "text": "", "fontSize": 36, "color": BONE, "alignment": "MiddleLeft",
                 "wrap": False, "raycastTarget": False}]}]}
    return panel(r, [920, 560], {"component": "InputDialog", "textTitle": r + "/Title",
                                 "textContent": r + "/Content", "inputField": r + "/InputField",
                                 "btnCancel": r + "/CancelButton", "invalidateCharacters": REFUSED}, [
        title(""),
        text("Content", "", [680, 60], [0, 100], 36, align="MiddleLeft"),
        field,
        button("CommitButton", "确定", [280, 96], [-170, -190], [call(r, "OnClick_Commit")]),
        button("CancelButton", "取消", [280, 96], [170, -190], [call(r, "HideSelf")]),
    ])


def check_box(root, name, caption, pos, method, label_size=(320, 64)):
    """A check box with its caption right-aligned to its left."""
    return {"name": name, "components": [
        rect([64, 64], pos),
        {"component": "UIImage", "sprite": "UI/CheckBox", "type": "Sliced", "borderScale": 0.5},
        {"component": "Toggle", "isOn": True, "checkmark": root + "/" + name + "/Checkmark",
         "onValueChanged": [call(root, method)]}],
        "children": [
            {"name": "Checkmark", "components": [
                rect([56, 56]), {"component": "UIImage", "sprite": "UI/Checkmark", "raycastTarget": False}]},
            {"name": "Label", "components": [
                rect(list(label_size), [-(label_size[0] // 2 + 50), 0]),
                {"component": "UIText", "text": caption, "fontSize": 40, "color": BONE, "alignment": "MiddleRight",
                 "wrap": False, "raycastTarget": False}]}]}


# The player options under the volumes, two to a row: (object, caption, setter, column, row).
OPTION_ROWS = [
    ("Fullscreen", "全屏", "OnCheckChanged_Fullscreen", 0, 0),
    ("MuteOnFocusLoss", "后台静音", "OnCheckChanged_MuteOnFocusLoss", 1, 0),
    ("ReduceFlashes", "减弱闪烁", "OnCheckChanged_ReduceFlashes", 0, 1),
    ("SpeedrunTimer", "速通计时", "OnCheckChanged_SpeedrunTimer", 1, 1),
    # Assist mode and the best run's ghost.
    ("Assist", "辅助模式", "OnCheckChanged_Assist", 0, 2),
    ("Ghosts", "最佳幽灵", "OnCheckChanged_Ghosts", 1, 2),
    # The menus' backdrop stands still (for players whom motion troubles).
    ("ReduceMotion", "减少动态", "OnCheckChanged_ReduceMotion", 0, 3),
    # A debugging aid, in the last row.
    ("ShowFPS", "帧率（调试）", "OnCheckChanged_ShowFPS", 0, 4),
]


def options_dialog():
    r = "OptionsDialog"
    size = [1000, 980]
    fields = {"component": "OptionsDialog", "sliderMusic": r + "/Music", "sliderSound": r + "/Sound",
              "buttonKey": r + "/KeyButton", "buttonLanguage": r + "/LanguageButton",
              "textLanguage": r + "/LanguageButton/Label", "audioMixer": "Main"}
    boxes = []
    for name, caption, method, column, row in OPTION_ROWS:
        boxes.append(check_box(r, name, caption, [-90 + 490 * column, 80 - 100 * row], method))
        fields["toggle" + name] = r + "/" + name
    return panel(r, size, fields, [
        title("设置"),
        text("MusicLabel", "音乐", [200, 64], [-290, 290], 40, align="MiddleRight", wrap=False),
        slider("Music", [110, 290], r, "OnSlide_MusicVolume"),
        text("SoundLabel", "音效", [200, 64], [-290, 190], 40, align="MiddleRight", wrap=False),
        slider("Sound", [110, 190], r, "OnSlide_SoundVolume"),
        *boxes,
        # The language, beside the debug row: its caption is the language shown, set by the dialog.
        text("LanguageLabel", "语言", [200, 64], [195, -220], 40, align="MiddleRight", wrap=False),
        button("LanguageButton", "中文", [150, 72], [400, -220], [call(r, "OnClick_Language")], font=32),
        button("KeyButton", "按键设置", [360, 96], [0, -424], []),
        close_button(r, size),
    ])


def key_setting_dialog():
    r = "KeySettingDialog"
    rows = [("Jump", "跳跃", "OnClick_SetJumpKey"), ("Dive", "下冲", "OnClick_SetDiveKey"),
            ("WeaponSkill", "武器技能", "OnClick_SetWeaponSkillKey"),
            ("UltimateSkill", "终极技能", "OnClick_SetUltimateSkillKey")]
    children = [title("按键设置")]
    fields = {"component": "KeySettingDialog"}
    for i, (key, caption, method) in enumerate(rows):
        y = 150 - i * 100
        children.append(text(key + "Label", caption, [260, 72], [-190, y], 40, align="MiddleRight", wrap=False))
        children.append(button(key + "KeyButton", "", [320, 80], [120, y], [call(r, method)],
                               sprite="UI/InputField", caption_color=BONE, font=36))
        fields["text" + key + "Key"] = r + "/" + key + "KeyButton/Label"
    children.append(text("Hint", "点击按键框，再按下新的按键", [800, 56], [0, -222], 30, color=MUTED))
    children.append(button("ResetKeysButton", "恢复默认", [320, 72], [0, -292], [call(r, "OnClick_ResetKeys")],
                           font=36))
    children.append(close_button(r, [1000, 700]))
    return panel(r, [1000, 700], fields, children)


def player_manage_dialog():
    r = "PlayerManageDialog"
    content = r + "/Scroll/Content"
    slots = []
    for i in range(5):
        slot = button("PlayerButton%d" % i, "", [600, 46], [0, 0], [], font=30, act_on_press=False)
        # A long name shrinks, then ends with an ellipsis, instead of running out of the button; a name is
        # shown as typed, never translated.
        slot["children"][0]["components"][1].update({"minFontSize": 20, "ellipsis": True, "localize": False})
        slot["components"][0] = rect([600, 46], [0, -50 * i], anchor_min=(0.5, 1), anchor_max=(0.5, 1),
                                     pivot=(0.5, 1))
        slots.append(slot)
    create = button("CreatePlayerButton", "+ 新用户", [600, 46], [0, 0], [call(r, "OnClick_CreateNewPlayer")],
                    font=30, act_on_press=False, caption_color=PLUM_TEXT)
    create["components"][0] = rect([600, 46], [0, -250], anchor_min=(0.5, 1), anchor_max=(0.5, 1), pivot=(0.5, 1))
    scroll = {"name": "Scroll", "components": [
        rect([640, 340], [0, 40]),
        {"component": "UIImage", "color": "#2E1A3480"},
        {"component": "ScrollView", "content": content, "vertical": True, "horizontal": False}],
        "children": [{"name": "Content", "components": [
            rect([0, 300], [0, -10], anchor_min=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1))],
            "children": [
                {"name": "PlayerList", "components": [
                    rect([0, 0], anchor_min=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1))], "children": slots},
                create]}]}
    return panel(r, [1000, 720], {"component": "PlayerManageDialog", "playerList": content + "/PlayerList",
                                  "createPlayerButton": content + "/CreatePlayerButton",
                                  "playerButtonDefaultColor": "#FFFFFF", "playerButtonSelectedColor": AMBER}, [
        title("用户"),
        scroll,
        button("RenameButton", "重命名", [240, 90], [-270, -250], [call(r, "OnClick_Rename")]),
        button("DeleteButton", "删除", [240, 90], [0, -250], [call(r, "OnClick_Delete")]),
        button("SubmitButton", "确定", [240, 90], [270, -250], [call(r, "OnClick_Submit")]),
        close_button(r, [1000, 720]),
    ])


DIALOGS = {
    "MessageDialog": message_dialog,
    "EnsureDialog": ensure_dialog,
    "InputDialog": input_dialog,
    "OptionsDialog": options_dialog,
    "KeySettingDialog": key_setting_dialog,
    "PlayerManageDialog": player_manage_dialog,
}
# Later children lie on top: the dialogs that others open come after them.
ORDER = ["OptionsDialog", "KeySettingDialog", "PlayerManageDialog", "EnsureDialog", "InputDialog",
         "MessageDialog"]


def dialog_canvas():
    board = {"name": "BlockingBoard", "active": False, "components": [
        stretch(), {"component": "UIImage", "color": BOARD}]}
    children = [board]
    for name in ORDER:
        children.append({"name": name, "template": "Dialogs/" + name, "components": [
            {"component": name, "blockingBoard": "DialogCanvas/BlockingBoard"}]})
    # The notice line ("按键重复"): on a panel of its own along the bottom edge, below the dialogs and the
    # title's buttons, so nothing shows through it.
    children.append({"name": "Subtitle", "active": False, "components": [
        rect([720, 90], [0, 24], anchor_min=(0.5, 0), anchor_max=(0.5, 0), pivot=(0.5, 0)),
        {"component": "UIImage", "sprite": "UI/Panel", "type": "Sliced", "borderScale": 0.5},
        {"component": "Subtitle", "text": "DialogCanvas/Subtitle/Text"}], "children": [
        {"name": "Text", "components": [
            stretch((32, 8)),
            {"component": "UIText", "text": "", "fontSize": 44, "color": BONE, "alignment": "MiddleCenter",
             "bold": True, "wrap": False, "raycastTarget": False}]}]})
    return {"name": "DialogCanvas", "components": [
        {"component": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1, "sortOrder": 10}],
        "children": children}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write(folder, name, obj):
    write_json(os.path.join(folder, name + ".json"), {"object": obj})


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Assets",
                                                                 "Templates", "Dialogs")
    os.makedirs(folder, exist_ok=True)
    for name, make in DIALOGS.items():
        write(folder, name, make())
    write(folder, "DialogCanvas", dialog_canvas())
    animations = os.path.join(folder, "..", "..", "Animations")
    for name, data in ANIMATIONS.items():
        write_json(os.path.join(animations, name + ".json"), data)


if __name__ == "__main__":
    main()
