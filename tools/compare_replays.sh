#!/usr/bin/env bash
# Plays every committed replay with two builds of the game and checks that both give the same outcome
# line and the same hero's trace (compared by its SHA-256): optimisation must not change the game.
#   tools/compare_replays.sh DEBUG_GAME RELEASE_GAME
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 DEBUG_GAME RELEASE_GAME" >&2; exit 2; }
games=("$(realpath "$1")" "$(realpath "$2")")
cd "$(dirname "${BASH_SOURCE[0]}")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
status=0
for replay in tests/StageContent/Replays/*.replay; do
    stage="$(sed -n 's/^# stage: //p' "$replay")"
    lines=()
    for i in 0 1; do
        outcome="$("${games[$i]}" --stage "$stage" --headless --frames 20000 --replay "$replay" \
            --trace "$work/trace$i" | tail -n 1)"
        lines+=("$outcome, trace $(sha256sum "$work/trace$i" | cut -c1-16) over $(wc -l <"$work/trace$i") steps")
    done
    if [ "${lines[0]}" = "${lines[1]}" ]; then
        echo "same   $(basename "$replay"): ${lines[0]}"
    else
        printf 'DIFFER %s:\n  %s: %s\n  %s: %s\n' "$(basename "$replay")" "$1" "${lines[0]}" "$2" "${lines[1]}"
        status=1
    fi
done
exit $status
