#!/bin/sh
# Full screen in the real program and window under a 16:10 virtual display (1280 x 800), driven by real X
# key and mouse events, the way a player meets it: a fresh start opens full screen (the setting 全屏 is
# ticked on a fresh machine) and the picture fills the screen; Alt+Return in the name dialog switches to
# the window and presses nothing there (the typed name is not taken); Return then takes it; Alt+Return
# twice on the title switches there and back and leaves the title as it was (its Return never reaches
# the focused story button); the options dialog's check box fills the screen just as Alt+Return does.
# Every switch is stored in the settings file at once. A small window manager (evilwm) runs on the
# display: full screen is a request to the window manager, and a bare X server grants none.
# Arguments: the game program, rotrunner_window_probe, a scratch folder (kept for a look after a
# failure: game.log and a PNG of every step).
set -eu

. "$(dirname "$0")/window_steps.sh"
# A server number apart from the other window tests' so they can start side by side.
under_xvfb 76 "$@"

export XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
save="$XDG_DATA_HOME/rotrunner/Players/Zed"
settings="$XDG_CONFIG_HOME/rotrunner/settings.json"
# Fresh but for 减少动态: the menus' backdrop stands still, so that a settled window can be told from a
# moving one. Full screen is not stored, as on a fresh machine.
mkdir -p "${settings%/*}"
printf '{\n  "ReduceMotion": 1\n}\n' >"$settings"
screen=1280x800
window=960x600

geometry() {
    xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p'
}
# Waits (at most 5 s) for the window to take the size $1.
sized() {
    t=0
    while [ "$(geometry)" != "$1" ] && [ "$t" -lt 50 ]; do
        sleep 0.1
        t=$((t + 1))
    done
    [ "$(geometry)" = "$1" ] || fail "the window is $(geometry), not $1"
}
# The stored screen mode: 0 full screen, 1 windowed (missing: full screen).
stored() {
    v=$(sed -n 's/.*"FullScreen": *\([0-9]*\).*/\1/p' "$settings" 2>/dev/null)
    echo "${v:-missing}"
}
# The window may change before the settings file is written: wait for both, as for the size.
storedAs() {
    t=0
    while [ "$(stored)" != "$1" ] && [ "$t" -lt 50 ]; do
        sleep 0.1
        t=$((t + 1))
    done
    [ "$(stored)" = "$1" ] || fail "the settings file holds FullScreen $(stored), not $1"
}
# A picture of the whole screen, with no black bars at any edge, once the switch has been drawn (a
# loaded machine may take a few frames to draw at the new size).
fills() {
    t=0
    while :; do
        sleep 0.3
        shoot "$1"
        bars=$("$probe" bars "$shot") || fail "no picture to measure"
        [ "$bars" = "0 0 0 0" ] && return 0
        t=$((t + 1))
        [ "$t" -lt 20 ] || fail "black bars around the picture (rows and columns at top bottom left right: $bars)"
        rm -f "$shot"
    done
}

# Its title font is X's built-in cursor font: a minimal root has no other.
evilwm -fn cursor >"$out/wm.log" 2>&1 &
wm=$!
sleep 0.5
kill -0 "$wm" 2>/dev/null || fail "the window manager did not start: $(cat "$out/wm.log")"

where Main Canvas/Menu/OptionsButton
optionsX=$x optionsY=$y
where Main DialogCanvas/OptionsDialog/Fullscreen
boxX=$x boxY=$y

begin "a fresh start opens full screen and fills the 16:10 screen"
"$game" >"$log" 2>&1 &
pid=$!
# A loaded machine may take many seconds to load the GL driver, which comes before the window shows.
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Rotrunner$' | head -n 1) || true
[ -n "$wid" ] || fail "no window named Rotrunner within 60 s"
xdotool windowfocus --sync "$wid"
sized $screen
settle asking 20
fills start

begin "Alt+Return in the name dialog switches to the window and does not take the name"
xdotool type --delay 40 Zed
sleep 0.3
xdotool key alt+Return
sized $window
sleep 0.5
storedAs 1
[ ! -e "$save" ] || fail "Alt+Return took the typed name as a new profile"

begin "Return takes the name"
xdotool key Return
t=0
while [ ! -s "$save" ] && [ "$t" -lt 40 ]; do
    sleep 0.25
    t=$((t + 1))
done
[ -s "$save" ] || fail "no save file after Return"
settle title 10
title="$shot"

begin "Alt+Return twice on the title switches there and back and starts nothing"
xdotool key alt+Return
sized $screen
storedAs 0
fills title-full-screen
xdotool key alt+Return
sized $window
storedAs 1
settle title-again 10
d=$("$probe" diff "$title" "$shot")
awk -v a="$d" 'BEGIN { exit !(a > 2) }' && fail "the title is gone after Alt+Return twice (difference $d)"
kill -0 "$pid" 2>/dev/null || fail "the game ended"

begin "the options dialog's check box fills the screen as Alt+Return does"
xdotool mousemove --window "$wid" "$optionsX" "$optionsY" click 1
sleep 0.8
xdotool mousemove --window "$wid" "$boxX" "$boxY" click 1
sized $screen
storedAs 0
fills check-box

begin "Alt+Return with the options open goes back to the window"
xdotool key alt+Return
sized $window
storedAs 1
kill -0 "$pid" 2>/dev/null || fail "the game ended"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
kill "$wm" 2>/dev/null || true

for f in "$out"/*.xwd; do "$probe" png "$f" "${f%.xwd}.png" && rm -f "$f"; done
echo "full screen by the setting, Alt+Return and the check box: passed ($shots pictures in $out)"
