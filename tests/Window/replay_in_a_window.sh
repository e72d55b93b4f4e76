#!/bin/sh
# A replay recorded headless, played in a window (where real frames vary in length), runs on the fixed
# frame time and plays out exactly as it does headless: the same trace, step for step. (A recording's own
# frame lengths are checked by the input tests.) Arguments: the game program, the replay, a scratch folder.
set -u
game="$1"
replay="$2"
out="$3"
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
stage=$(sed -n 's/^# stage: //p' "$replay" | head -n 1)
"$game" --headless --userdir "$out/h" --stage "$stage" --replay "$replay" --trace "$out/headless.trace" --frames 700 \
    >"$out/headless.log" 2>&1 || { cat "$out/headless.log"; echo "FAILED: the headless run"; exit 1; }
timeout 80 xvfb-run -a "$game" --userdir "$out/w" --stage "$stage" --replay "$replay" --trace "$out/window.trace" --frames 700 \
    >"$out/window.log" 2>&1 || { cat "$out/window.log"; echo "FAILED: the run in a window"; exit 1; }
if [ ! -s "$out/headless.trace" ]; then
    echo "FAILED: the headless run of $stage traced no step"
    exit 1
fi
if ! cmp -s "$out/headless.trace" "$out/window.trace"; then
    echo "FAILED: the replay played differently in a window:"
    cmp "$out/headless.trace" "$out/window.trace"
    exit 1
fi
echo "the same $(wc -l <"$out/window.trace") steps headless and in a window"
