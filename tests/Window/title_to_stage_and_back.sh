#!/bin/sh
# The road a new player takes, in the real program and window under a virtual X display, driven by real
# X key and mouse events: the title asks for a name (no profile yet), the name is typed and confirmed, the
# story button leads straight into the first stage, Escape pauses and resumes it, the pause button pauses
# it again, the pause panel's Main button goes back to the title, and the title's Quit button ends the
# program.
# Each step is checked by what a player would see or keep: the save file and the profile list under a
# fresh data and config folder, and pictures of the window (a running stage changes from one moment to
# the next; a paused one stands still; the title after the round trip looks like it did before).
# Arguments: the game program, rotrunner_window_probe, a scratch folder (see window_steps.sh).
set -eu
. "$(dirname "$0")/window_steps.sh"
# A server number apart from the drawing tests' so the two can start side by side.
under_xvfb 73 "$@"

name="僵尸Zed"
export XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
save="$XDG_DATA_HOME/rotrunner/Players/$name"
settings="$XDG_CONFIG_HOME/rotrunner/settings.json"
# The road is played in the default window: full screen is switched off, as a player may have done.
mkdir -p "${settings%/*}"
# 减少动态 is on: the menus' backdrop stands still, so that a settled window can be told from a moving one.
printf '{\n  "FullScreen": 1,\n  "ReduceMotion": 1\n}\n' >"$settings"

where Main DialogCanvas/InputDialog/InputField
fieldX=$x fieldY=$y
where Main Canvas/Menu/StoryButton
storyX=$x storyY=$y
where Gaming Canvas/PauseButton
pauseX=$x pauseY=$y
where Gaming Canvas/PausePanel/Box/Main
mainX=$x mainY=$y

begin "start the game"
start_game

begin "the title asks for a name"
settle asking 20
running || fail "the game ended"
[ ! -e "$save" ] || fail "a save file exists before any name was given"
asking="$shot"

begin "type a name and confirm it"
bind_han_keys
# The field has the focus already; a click on it is what a player would do anyway.
xdotool mousemove --window "$wid" "$fieldX" "$fieldY" click 1
sleep 0.3
xdotool type --delay 40 "$name"
xdotool key Return
# The game writes the save file first and then the profile list: wait for both.
eventually '[ -s "$save" ] && grep -q "$name" "$settings" 2>/dev/null' 15 || true
[ -s "$save" ] || fail "no save file $save after the name was confirmed; the saves: $(ls "$XDG_DATA_HOME/rotrunner/Players" 2>&1)"
# A save file is the Base64 of the profile's JSON.
base64 -d "$save" | grep -q "\"name\": *\"$name\"" || fail "the save file does not hold the name"
grep -q "$name" "$settings" || fail "the profile list in $settings does not name the profile"

begin "the title shows the new profile"
settle title 10
title="$shot"
measure "$asking" "$title"
above "$d" 1 || fail "the name dialog did not close"

begin "story mode leads a new player straight into the first stage"
xdotool mousemove --window "$wid" "$storyX" "$storyY" click 1
# No time to lose once the picture leaves the title: a first stage may be short.
t=0
while :; do
    shoot stage
    measure "$title" "$shot"
    above "$d" 5 && break
    rm -f "$shot"
    t=$((t + 1))
    [ "$t" -lt 100 ] || fail "the window still shows the title 10 s after the story button"
    sleep 0.1
done
stage="$shot"
# True when a picture taken within a few seconds differs from $2 (a loaded machine draws slowly).
moving() {
    n=0
    while [ "$n" -lt 15 ]; do
        sleep 0.2
        shoot "$1"
        measure "$2" "$shot"
        above "$d" 0.1 && return 0
        rm -f "$shot"
        n=$((n + 1))
    done
    return 1
}
# The hero runs by itself: the picture moves.
moving stage-later "$stage" || fail "nothing moves: no stage is running"
running || fail "the game ended"

begin "Escape pauses the stage"
xdotool key Escape
settle paused 5 0.05
paused="$shot"
measure "$stage" "$paused"
above "$d" 5 || fail "no pause panel"

begin "Escape again resumes the stage"
xdotool key Escape
t=0
while :; do
    sleep 0.2
    shoot resumed
    measure "$paused" "$shot"
    above "$d" 5 && break
    rm -f "$shot"
    t=$((t + 1))
    [ "$t" -lt 25 ] || fail "the pause panel is still there"
done
moving resumed-later "$shot" || fail "the stage stands still (an outcome panel instead of the pause panel?)"

begin "the pause button pauses the stage again"
resumed="$shot"
xdotool mousemove --window "$wid" "$pauseX" "$pauseY" click 1
settle paused-again 5 0.05
measure "$resumed" "$shot"
above "$d" 5 || fail "no pause panel"

begin "the pause panel leads back to the title"
xdotool mousemove --window "$wid" "$mainX" "$mainY" click 1
sleep 1
settle back 10
running || fail "the game ended"
# The same title as before the stage, with the same profile, which has won nothing yet.
measure "$title" "$shot"
above "$d" 2 && fail "the window does not show the title (difference $d)"
base64 -d "$save" | tr -d ' \n' | grep -q "\"name\":\"$name\".*\"stageGoalStatusList\":\[\]" ||
    fail "the save file changed: $(base64 -d "$save")"

begin "the title's Quit button ends the game"
quit_from_title
echo "the road from the title to the first stage and back: passed ($shots pictures in $out)"
