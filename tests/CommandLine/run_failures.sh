#!/bin/bash
# Runs the real program with output files it cannot write and inputs that are no files, and checks that
# each run tells why and ends with a failure (and a headless stage run still prints its outcome line).
# Usage: run_failures.sh ROTRUNNER REPLAY
set -u
game=$1 replay=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
failed=0
out="$home/out" err="$home/err"

# run WANT_RC STDOUT_PATTERN STDERR_PATTERN ARGS...: WANT_RC is 0 or "fail".
check() {
    local what=$1 want=$2 outPattern=$3 errPattern=$4
    shift 4
    "$@" > "$out" 2> "$err" < /dev/null
    local rc=$?
    local ok=1
    if [ "$want" = 0 ] && [ $rc -ne 0 ]; then ok=0; fi
    if [ "$want" = fail ] && { [ $rc -eq 0 ] || [ $rc -gt 128 ]; }; then ok=0; fi
    if [ -n "$outPattern" ]; then grep -qE -- "$outPattern" "$out" || ok=0; fi
    if [ -n "$errPattern" ]; then grep -qE -- "$errPattern" "$err" || ok=0; fi
    if [ $ok = 0 ]; then
        echo "FAILED: $what (exit $rc)"
        echo "  stdout: $(head -c 600 "$out")"
        echo "  stderr: $(head -c 600 "$err")"
        failed=1
    else
        echo "ok: $what"
    fi
}

stage=(env SDL_VIDEODRIVER=dummy "$game" --headless --stage Trials/FinishLine --frames 2000)
win='^\{"outcome":"win"'
error='^\{"outcome":"error"'

check "a trace into a missing folder" fail "$error.*--trace" "--trace.*No such file" \
    "${stage[@]}" --trace "$home/none/trace.jsonl"
check "a trace onto a full device" fail "$win" "--trace.*/dev/full.*No space left" \
    "${stage[@]}" --trace /dev/full
check "a recording into a missing folder" fail "$error.*--record" "--record.*no folder" \
    "${stage[@]}" --record "$home/none/run.replay"
check "a recording onto a device" fail "$error.*--record" "not a regular file" \
    "${stage[@]}" --record /dev/full
# The file-size limit stands for a disk that fills up while the recording is written on exit (the
# program's own output goes through pipes, which the limit does not reach).
check "a recording on a disk that is full at the end" fail "$win" "--record.*File too large" \
    bash -c '(ulimit -f 0; exec "$@") 2> >(cat >&2) | cat; exit ${PIPESTATUS[0]}' sh \
    "${stage[@]}" --record "$home/run.replay"
mkdir -p "$home/folder.replay"
check "a replay that is a folder" fail "$error.*not a regular file" "folder.replay.*not a regular file" \
    "${stage[@]}" --replay "$home/folder.replay"
printf '\xef\xbb\xbf' > "$home/marked.replay"
cat "$replay" >> "$home/marked.replay"
want=$(sed -n 's/^# outcome: //p' "$replay")
check "a replay that starts with a byte-order mark" 0 "^$(printf '%s' "$want" | sed 's/[][{}().*+?^$|\\]/\\&/g')$" "" \
    env SDL_VIDEODRIVER=dummy "$game" --headless --stage "$(sed -n 's/^# stage: //p' "$replay")" \
    --frames 20000 --replay "$home/marked.replay"
check "a stage run whose scene fails" fail "$error.*NoSuchScene" "NoSuchScene" \
    "${stage[@]}" --scene NoSuchScene
echo "no font" > "$home/notafont.ttf"
check "a stage run whose font fails" fail "$error.*font" "font" \
    env ROTRUNNER_FONT="$home/notafont.ttf" "${stage[@]}"
check "a missing font named by ROTRUNNER_FONT" 0 "$win" "ROTRUNNER_FONT names $home/missing.ttf" \
    env ROTRUNNER_FONT="$home/missing.ttf" "${stage[@]}"
check "a screenshot without a window" fail "" "--screenshot needs a window" \
    "${stage[@]}" --screenshot "$home/shot.png"

if command -v xvfb-run > /dev/null; then
    # The GL driver and the bus library leave leaks of their own behind in sanitizer builds.
    shot=(xvfb-run -a -s "-screen 0 1280x800x24" env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
        "$game" --scene Demo --frames 3)
    check "a screenshot" 0 "" "" "${shot[@]}" --screenshot "$home/shot.png"
    [ -s "$home/shot.png" ] || { echo "FAILED: no screenshot written"; failed=1; }
    check "a screenshot into a missing folder" fail "" "--screenshot.*no folder" \
        "${shot[@]}" --screenshot "$home/none/shot.png"
    check "a screenshot onto a full device" fail "" "--screenshot.*not a regular file" \
        "${shot[@]}" --screenshot /dev/full
else
    echo "xvfb-run not found: the screenshot runs are left out"
fi
exit $failed
