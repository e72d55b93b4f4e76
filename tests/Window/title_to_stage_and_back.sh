#!/bin/sh
# The road a new player takes, in the real program and window under a virtual X display, driven by real
# X key and mouse events: the title asks for a name (no profile yet), the name is typed and confirmed, the
# story button leads straight into the first stage, Escape pauses and resumes it, the pause button pauses
# it again, the pause panel's Main button goes back to the title, and the title's Quit button ends the
# program.
# Each step is checked by what a player would see or keep: the save file and the profile list under a
# fresh data and config folder, and pictures of the window (a running stage changes from one moment to
# the next; a paused one stands still; the title after the round trip looks like it did before).
# Arguments: the game program, rotrunner_window_probe, a scratch folder (kept for a look after a
# failure: game.log and a PNG of every step).
set -eu

if [ "${RR_WINDOW_UNDER_XVFB:-}" != 1 ]; then
    out="$3"
    rm -rf "$out"
    mkdir -p "$out"
    unset SDL_VIDEODRIVER
    # A server number apart from the drawing tests' so the two can start side by side.
    RR_WINDOW_UNDER_XVFB=1 exec xvfb-run -n 73 -a -s "-screen 0 1280x800x24" sh "$0" "$@"
fi

game="$1"
probe="$2"
out="$3"
name="僵尸Zed" # U+50F5 U+5C38, bound to keys before typing
export XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
save="$XDG_DATA_HOME/rotrunner/Players/$name"
settings="$XDG_CONFIG_HOME/rotrunner/settings.json"
log="$out/game.log"
pid=
# The road is played in the default window: full screen is switched off, as a player may have done.
mkdir -p "${settings%/*}"
printf '{\n  "FullScreen": 1\n}\n' >"$settings"
step=start

fail() {
    echo "FAILED at step '$step': $*"
    for f in "$out"/*.xwd; do
        [ -e "$f" ] && "$probe" png "$f" "${f%.xwd}.png" || true
    done
    echo "--- game.log"
    cat "$log" 2>/dev/null || true
    echo "--- pictures of each step: $out/*.png"
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    exit 1
}

# Where the controls are, from the scenes' own layout (the game's default 960 x 600 window).
# Sets $x and $y to the centre of control $2 of scene $1.
where() {
    at=$("$probe" where "$1" "$2") || fail "no control $2 in scene $1"
    x=${at% *} y=${at#* }
}
where Main DialogCanvas/InputDialog/InputField
fieldX=$x fieldY=$y
where Main Canvas/Menu/StoryButton
storyX=$x storyY=$y
where Main Canvas/Menu/QuitButton
quitX=$x quitY=$y
where Gaming Canvas/PauseButton
pauseX=$x pauseY=$y
where Gaming Canvas/PausePanel/Box/Main
mainX=$x mainY=$y

shots=0
# A picture of the window now, as $out/NN-label.xwd; its path in $shot.
shoot() {
    shots=$((shots + 1))
    shot="$out/$(printf %02d $shots)-$1.xwd"
    xwd -id "$wid" -silent >"$shot" || fail "no picture of the window"
}
# Sets $d to the mean difference of two pictures, 0 to 255.
measure() {
    d=$("$probe" diff "$1" "$2") || fail "pictures cannot be compared"
    echo "  $(basename "$1" .xwd) ~ $(basename "$2" .xwd): $d"
}
# True when $1 is above $2 (decimal numbers).
above() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'
}
# Waits (at most $2 seconds) until the window stands still: two pictures a quarter second apart differ
# by no more than $3 (default 0.5; the title may stir a little, a paused stage may not), and they show
# something (a window that has not drawn yet is one plain colour and stands still too). The last one
# stays in $shot, named after $1.
settle() {
    shoot "$1"
    last="$shot"
    t=0
    while [ "$t" -lt $(($2 * 4)) ]; do
        sleep 0.25
        shoot "$1"
        measure "$last" "$shot"
        rm -f "$last"
        last="$shot"
        if ! above "$d" "${3:-0.5}"; then
            spread=$("$probe" spread "$shot") || fail "no picture to measure"
            above "$spread" 2 && return 0
        fi
        t=$((t + 1))
    done
    fail "the window did not settle within $2 s"
}
begin() {
    step="$1"
    echo "- $step"
}
running() {
    kill -0 "$pid" 2>/dev/null
}

begin "start the game"
"$game" >"$log" 2>&1 &
pid=$!
# A loaded machine may take many seconds to load the GL driver, which comes before the window shows.
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Rotrunner$' | head -n 1) || true
[ -n "$wid" ] || fail "no window named Rotrunner within 60 s"
xdotool windowfocus --sync "$wid"
# The controls were placed for the default window, which windowed play opens.
size=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p')
[ "$size" = 960x600 ] || fail "the window is $size, not the default 960x600"

begin "the title asks for a name"
settle asking 20
running || fail "the game ended"
[ ! -e "$save" ] || fail "a save file exists before any name was given"
asking="$shot"

begin "type a name and confirm it"
# Characters missing from the keyboard map are bound by xdotool to a spare key just for the keystroke and
# unbound again, and a client that reads the event after the unbinding sees no character: the name's two
# Han characters get keys of their own first (two display-control keys nobody presses here).
xmodmap -e "keycode 252 = U50F5" -e "keycode 253 = U5C38"
# The field has the focus already; a click on it is what a player would do anyway.
xdotool mousemove --window "$wid" "$fieldX" "$fieldY" click 1
sleep 0.3
xdotool type --delay 40 "$name"
xdotool key Return
# The game writes the save file first and then the profile list: wait for both.
t=0
while { [ ! -s "$save" ] || ! grep -q "$name" "$settings" 2>/dev/null; } && [ "$t" -lt 60 ]; do
    sleep 0.25
    t=$((t + 1))
done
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
xdotool mousemove --window "$wid" "$quitX" "$quitY" click 1
t=0
while running && [ "$t" -lt 40 ]; do
    sleep 0.25
    t=$((t + 1))
done
running && fail "the game still runs after Quit"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
if grep -q "^rotrunner: error:" "$log"; then fail "the game reported errors"; fi

for f in "$out"/*.xwd; do "$probe" png "$f" "${f%.xwd}.png" && rm -f "$f"; done
cat "$log"
echo "the road from the title to the first stage and back: passed ($shots pictures in $out)"
