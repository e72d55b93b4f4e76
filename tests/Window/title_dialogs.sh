#!/bin/sh
# The title's dialogs as a player meets them, in the real program and window under a virtual X display,
# driven by real X key and mouse events. The only profile the list names has a damaged save: the start
# tells so, and its button closes the message; the name dialog comes up on top and takes the keyboard,
# also after a stray click on its greyed cancel button, and Return makes the profile (the damaged file
# stays as it was). Then the profile dialog's "+" is cancelled and the dialog closed, and 设置 still
# opens on top and answers: its key button opens the key dialog, where Escape is bound to jump rather
# than closing anything; the dialogs close by their button and by Escape, and the binding is on disk.
# Each step is checked by pictures of the window (a dialog that opens or closes changes it; back on the
# title it looks as before) and by the files the game keeps.
# Arguments: the game program, rotrunner_window_probe, a scratch folder (see window_steps.sh).
set -eu
. "$(dirname "$0")/window_steps.sh"
# A server number apart from the other window test's and the drawing tests', so all start side by side.
under_xvfb 83 "$@"

name="僵尸Ann"
export XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache"
players="$XDG_DATA_HOME/rotrunner/Players"
settings="$XDG_CONFIG_HOME/rotrunner/settings.json"
mkdir -p "$players" "$XDG_CONFIG_HOME/rotrunner"
damaged="this is not base64!"
printf '%s' "$damaged" >"$players/Old"
# Windowed (full screen off), where the controls were placed.
# 减少动态 is on: the menus' backdrop stands still, so that a settled window can be told from a moving one.
printf '{\n  "FullScreen": 1,\n  "ReduceMotion": 1,\n  "playerList": "Old"\n}\n' >"$settings"

begin "start with a list whose only profile cannot be read"
start_game
settle told 20
told="$shot"
running || fail "the game ended"

begin "the message's button closes it, and the name dialog comes up"
click Main DialogCanvas/MessageDialog/OkButton
changes_from asking "$told" 10 || fail "the message's button does nothing (the board lies above it?)"
asking="$shot"

begin "a stray click on the greyed cancel button, the name typed and Return"
click Main DialogCanvas/InputDialog/CancelButton
bind_han_keys
xdotool type --delay 40 "$name"
xdotool key Return
eventually '[ -s "$players/$name" ] && grep -q "$name-Old" "$settings" 2>/dev/null' 15 ||
    fail "no profile $name after Return; the saves: $(ls "$players" 2>&1); settings: $(cat "$settings" 2>&1)"
[ "$(cat "$players/Old")" = "$damaged" ] || fail "the damaged save was written over: $(cat "$players/Old")"
changes_from title "$asking" 10 || fail "the name dialog did not close"
title="$shot"

begin "the profile dialog's + cancelled, the dialog closed"
click Main Canvas/Menu/PlayerButton
changes_from players "$title" 10 || fail "the profile dialog did not open"
profiles="$shot"
# The "+" button moves under the last profile shown: with two profiles it takes the third slot's place.
click Main DialogCanvas/PlayerManageDialog/Scroll/Content/PlayerList/PlayerButton2
changes_from new "$profiles" 10 || fail "the new-profile dialog did not open"
click Main DialogCanvas/InputDialog/CancelButton
returns_to players-again "$profiles" 10 || fail "cancelling did not lead back to the profile dialog"
click Main DialogCanvas/PlayerManageDialog/CloseButton
returns_to title-again "$title" 10 || fail "the profile dialog did not close"

begin "设置 opens on top: its key button opens the key dialog"
click Main Canvas/Menu/OptionsButton
changes_from options "$title" 10 || fail "the options did not open"
options="$shot"
click Main DialogCanvas/OptionsDialog/KeyButton
changes_from keys "$options" 10 || fail "the options do not answer (the board lies above them?)"
keys="$shot"

begin "a key awaited for jump takes Escape"
click Main DialogCanvas/KeySettingDialog/JumpKeyButton
# The button's label becomes ". . ." once the click has been taken.
changes_from awaiting "$keys" 10 0.05 || fail "the jump key's button does not answer"
xdotool key Escape
changes_from bound "$shot" 10 0.05 || fail "Escape was not taken for jump"
running || fail "the game ended"

begin "the key dialog closes by its button, the options by Escape"
click Main DialogCanvas/KeySettingDialog/CloseButton
changes_from options-again "$shot" 10 || fail "the key dialog did not close"
xdotool key Escape
returns_to title-at-last "$title" 10 || fail "Escape did not close the options"
# The options flush the settings when they close: jump is Escape (27).
eventually 'tr -d " \n" <"$settings" | grep -q "\"KeyJump\":27"' 10 ||
    fail "jump is not bound to Escape on disk: $(cat "$settings")"

begin "the title's Quit button ends the game"
quit_from_title
echo "the title's dialogs as a player meets them: passed ($shots pictures in $out)"
