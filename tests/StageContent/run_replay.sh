#!/bin/bash
# Plays a committed replay with the real program, headless, and checks the outcome line it prints
# against the "# outcome:" line of the replay, and that its trace marks exactly one step with the
# outcome.  Usage: run_replay.sh ROTRUNNER REPLAY
set -u
game=$1 replay=$2
stage=$(sed -n 's/^# stage: //p' "$replay")
want=$(sed -n 's/^# outcome: //p' "$replay")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
got=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    "$game" --stage "$stage" --headless --frames 20000 --replay "$replay" --trace "$home/trace.jsonl" | tail -n 1)
if [ "$got" != "$want" ]; then
    echo "replay $replay of $stage:"
    echo "  expected $want"
    echo "  got      $got"
    exit 1
fi
outcome=$(sed -n 's/.*"outcome":"\([a-z]*\)".*/\1/p' <<<"$got")
marks=$(grep -c "\"outcome\":\"$outcome\"" "$home/trace.jsonl")
if [ "$marks" != 1 ]; then
    echo "replay $replay of $stage: $marks trace lines marked \"$outcome\", expected 1"
    exit 1
fi
echo "$stage: $got"
