# The steps the window tests share, read by each of them with ".": running under a virtual X display,
# finding controls, taking and comparing pictures of the window, and waiting for what a player would see.
# Arguments of every window test: the game program, rotrunner_window_probe, a scratch folder (kept for a
# look after a failure: game.log and a PNG of every step).
#
# Waits are for conditions, with generous limits, never fixed pauses: a loaded machine draws slowly.

# Runs the test again under its own virtual display (server number $1, or the next free one).
# xdotool types the names' Chinese characters only under a UTF-8 locale, and an empty environment (a
# fresh machine's root shell) has none: C.UTF-8 is in every Debian.
under_xvfb() {
    server="$1"
    shift
    export LC_ALL=C.UTF-8
    if [ "${RR_WINDOW_UNDER_XVFB:-}" != 1 ]; then
        rm -rf "$3"
        mkdir -p "$3"
        unset SDL_VIDEODRIVER
        RR_WINDOW_UNDER_XVFB=1 exec xvfb-run -n "$server" -a -s "-screen 0 1280x800x24" sh "$0" "$@"
    fi
}

game="$1"
probe="$2"
out="$3"
log="$out/game.log"
pid=
wid=
step=start
shots=0

fail() {
    echo "FAILED at step '$step': $*"
    for f in "$out"/*.xwd; do
        [ -e "$f" ] && "$probe" png "$f" "${f%.xwd}.png" || true
    done
    if [ -n "${settings:-}" ]; then
        echo "--- settings"
        cat "$settings" 2>/dev/null || true
    fi
    echo "--- game.log"
    cat "$log" 2>/dev/null || true
    echo "--- pictures of each step: $out/*.png"
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    exit 1
}
begin() {
    step="$1"
    echo "- $step"
}
running() {
    kill -0 "$pid" 2>/dev/null
}

# Fresh data and config folders under $out for the profile named $1: sets $save (its save file) and
# $settings. The road is played in the default window (full screen switched off, as a player may have
# done) with 减少动态 on: the menus' backdrop stands still, so a settled window can be told from a moving one.
fresh_folders() {
    export XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache"
    save="$XDG_DATA_HOME/rotrunner/Players/$1"
    settings="$XDG_CONFIG_HOME/rotrunner/settings.json"
    mkdir -p "$XDG_DATA_HOME" "${settings%/*}"
    printf '{\n  "FullScreen": 1,\n  "ReduceMotion": 1\n}\n' >"$settings"
}

# Where the controls are, from the scenes' own layout (the game's default 960 x 600 window).
# Sets $x and $y to the centre of control $2 of scene $1.
where() {
    at=$("$probe" where "$1" "$2") || fail "no control $2 in scene $1"
    x=${at% *} y=${at#* }
}
# A click on control $2 of scene $1, as a player makes it.
click() {
    where "$1" "$2"
    xdotool mousemove --window "$wid" "$x" "$y" click 1
}

# Starts the game with the environment as it is and waits for its window, which must have the default
# size the controls were placed for (the settings must switch full screen off: "FullScreen": 1).
start_game() {
    "$game" >"$log" 2>&1 &
    pid=$!
    # A loaded machine may take many seconds to load the GL driver, which comes before the window shows.
    wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Rotrunner$' | head -n 1) || true
    [ -n "$wid" ] || fail "no window named Rotrunner within 60 s"
    xdotool windowfocus --sync "$wid"
    size=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p')
    [ "$size" = 960x600 ] || fail "the window is $size, not the default 960x600"
}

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
# Waits (at most $3 seconds) until the window differs from picture $2 by more than $4 (default 2): what a
# click opened or closed has shown. Then lets it settle; the picture stays in $shot, named after $1.
changes_from() {
    t=0
    while :; do
        shoot "$1"
        measure "$2" "$shot"
        above "$d" "${4:-2}" && break
        rm -f "$shot"
        t=$((t + 1))
        [ "$t" -lt $(($3 * 5)) ] || return 1
        sleep 0.2
    done
    rm -f "$shot"
    settle "$1" 10
}
# Waits (at most $3 seconds) until the window looks like picture $2 again (within $4, default 2): back to
# a screen seen before. The picture stays in $shot, named after $1.
returns_to() {
    t=0
    while :; do
        shoot "$1"
        measure "$2" "$shot"
        above "$d" "${4:-2}" || return 0
        rm -f "$shot"
        t=$((t + 1))
        [ "$t" -lt $(($3 * 5)) ] || return 1
        sleep 0.2
    done
}
# Waits (at most $2 seconds, in quarters) until the shell condition $1 holds.
eventually() {
    t=0
    while ! eval "$1"; do
        t=$((t + 1))
        [ "$t" -lt $(($2 * 4)) ] || return 1
        sleep 0.25
    done
}

# Characters missing from the keyboard map are bound by xdotool to a spare key just for the keystroke and
# unbound again, and a client that reads the event after the unbinding sees no character: the Han
# characters of the names typed here (僵 U+50F5, 尸 U+5C38) get keys of their own first (two
# display-control keys nobody presses here).
bind_han_keys() {
    xmodmap -e "keycode 252 = U50F5" -e "keycode 253 = U5C38"
}

# Clicks the title's Quit button and waits for the game to end by itself, with status 0 and no error in
# its log; then keeps the pictures as PNGs.
quit_from_title() {
    click Main Canvas/Menu/QuitButton
    eventually '! running' 10 || fail "the game still runs after Quit"
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    if grep -q "^rotrunner: error:" "$log"; then fail "the game reported errors"; fi
    for f in "$out"/*.xwd; do "$probe" png "$f" "${f%.xwd}.png" && rm -f "$f"; done
    cat "$log"
}
