#!/bin/sh
# The road a new player takes, in the real program and window under a virtual X display, driven by real
# X key and mouse events: the title asks for a name (no profile yet), the name is typed and confirmed, the
# story button leads straight into the first stage, Escape pauses it, the pause panel's Main button goes
# back to the title, and the title's Quit button ends the program.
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
}
# True when $1 is above $2 (decimal numbers).
above() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'
}
# Waits (at most $2 seconds) until the window stands still: two pictures a quarter second apart barely
# differ. The last one stays in $shot, named after $1.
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
        above "$d" 0.5 || return 0
        t=$((t + 1))
    done
    fail "the window did not settle within $2 s"
}
running() {
    kill -0 "$pid" 2>/dev/null
}

step="start the game"
"$game" >"$log" 2>&1 &
pid=$!
wid=$(timeout 30 xdotool search --sync --name '^Rotrunner$' | head -n 1) || true
[ -n "$wid" ] || fail "no window named Rotrunner within 30 s"
xdotool windowfocus --sync "$wid"

step="the title asks for a name"
settle asking 20
running || fail "the game ended"
[ ! -e "$save" ] || fail "a save file exists before any name was given"
asking="$shot"

step="type a name and confirm it"
# The field has the focus already; a click on it is what a player would do anyway.
# Characters missing from the keyboard map are bound by xdotool to a spare key just for the keystroke and
# unbound again, and a client that reads the event after the unbinding sees no character: the name's two
# Han characters get keys of their own first (two display-control keys nobody presses here).
xmodmap -e "keycode 252 = U50F5" -e "keycode 253 = U5C38"
xdotool mousemove --window "$wid" "$fieldX" "$fieldY" click 1
sleep 0.3
xdotool type --delay 40 "$name"
xdotool key Return
t=0
while [ ! -s "$save" ] && [ "$t" -lt 40 ]; do
    sleep 0.25
    t=$((t + 1))
done
[ -s "$save" ] || fail "no save file $save after the name was confirmed; the saves: $(ls "$XDG_DATA_HOME/rotrunner/Players" 2>&1)"
# A save file is the Base64 of the profile's JSON.
base64 -d "$save" | grep -q "\"name\": *\"$name\"" || fail "the save file does not hold the name"
grep -q "$name" "$settings" || fail "the profile list in $settings does not name the profile"

step="the title shows the new profile"
settle title 10
title="$shot"
measure "$asking" "$title"
above "$d" 1 || fail "the name dialog did not close"

step="story mode leads a new player straight into the first stage"
xdotool mousemove --window "$wid" "$storyX" "$storyY" click 1
sleep 2
shoot stage
stage="$shot"
sleep 0.5
shoot stage-later
running || fail "the game ended"
measure "$title" "$stage"
above "$d" 5 || fail "the window still shows the title"
# The hero runs by itself: the picture moves.
measure "$stage" "$shot"
above "$d" 0.5 || fail "nothing moves: no stage is running"

step="Escape pauses the stage"
xdotool key Escape
settle paused 5
paused="$shot"
sleep 0.5
shoot paused-later
measure "$paused" "$shot"
above "$d" 0.2 && fail "the stage goes on behind the pause panel"
measure "$stage" "$paused"
above "$d" 5 || fail "no pause panel"

step="the pause panel leads back to the title"
xdotool mousemove --window "$wid" "$mainX" "$mainY" click 1
sleep 1
settle back 10
running || fail "the game ended"
back="$shot"
# The same title as before the stage, with the same profile; far from the pause panel.
measure "$title" "$back"
above "$d" 2 && fail "the window does not show the title (difference $d)"
measure "$paused" "$back"
above "$d" 5 || fail "the pause panel is still there"

step="the title's Quit button ends the game"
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
