#!/bin/sh
# Started where no display can be reached (DISPLAY unset, or naming a display nobody serves), the game
# says so, points to --headless and ends at once with an error status: it must not run on unseen on
# SDL's invisible fallback display. Arguments: the game program, a scratch folder.
set -u
game="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" XDG_CACHE_HOME="$out/cache" SDL_AUDIODRIVER=dummy
# A display number with no server: no socket and no lock file.
n=190
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
status=0
for display in unset ":$n"; do
    log="$out/game-${display#:}.log"
    started=$(date +%s)
    if [ "$display" = unset ]; then
        env -u DISPLAY timeout 20 "$game" >"$log" 2>&1
    else
        DISPLAY="$display" timeout 20 "$game" >"$log" 2>&1
    fi
    rc=$?
    took=$(($(date +%s) - started))
    echo "- DISPLAY $display: status $rc after ${took} s"
    if [ "$rc" -eq 124 ]; then
        echo "FAILED: with DISPLAY $display the game was still running after 20 s"
        status=1
    elif [ "$rc" -eq 0 ]; then
        echo "FAILED: with DISPLAY $display the game ended with status 0"
        status=1
    elif [ "$took" -gt 5 ]; then
        echo "FAILED: with DISPLAY $display the game took $took s to end"
        status=1
    fi
    if ! grep -q "no display could be opened" "$log" || ! grep -q -- "--headless" "$log"; then
        echo "FAILED: with DISPLAY $display the game did not say that no display could be opened"
        status=1
    fi
    cat "$log"
done
exit $status
