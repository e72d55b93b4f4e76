#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang with libFuzzer and the address and undefined-behaviour
# sanitizers) and runs each for the given time, all at once.
#   tools/fuzz.sh [SECONDS] [TARGET...]      default 60 s each; targets: Save Settings SceneData
#                                            StageRecord Replay StageTool (the stage tool, in Python)
# New inputs go to build/fuzz/corpus/<target> (seeded from fuzz/corpus/<target>), findings to
# build/fuzz/findings, each target's log to build/fuzz/logs/<target>.log. Exits 1 on any finding.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(Save Settings SceneData StageRecord Replay StageTool)

tools/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

out=build/fuzz
mkdir -p "$out/findings" "$out/logs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS=print_stacktrace=1
pids=()
for t in "${targets[@]}"; do
    log="$out/logs/$t.log"
    if [ "$t" = StageTool ]; then
        python3 tools/stages/fuzz_make_stage.py "$seconds" "$out/findings" >"$log" 2>&1 &
    else
        mkdir -p "$out/corpus/$t"
        dict=fuzz/dict/json.dict
        [ "$t" != Replay ] || dict=fuzz/dict/Replay.dict
        # -timeout: one input taking over 10 s counts as a hang; -rss_limit_mb: as a memory blow-up.
        "$out/fuzz/fuzz_$t" "$out/corpus/$t" "fuzz/corpus/$t" -max_total_time="$seconds" -timeout=10 \
            -rss_limit_mb=2048 -print_final_stats=1 -dict="$dict" -artifact_prefix="$out/findings/$t-" >"$log" 2>&1 &
    fi
    pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
    t="${targets[$i]}"
    if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed+=("$t"); fi
    log="$out/logs/$t.log"
    if [ "$t" = StageTool ]; then
        summary="$(tail -n 1 "$log" || true)"
    else
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
        rss="$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n 1)"
        cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)"
        summary="${runs:-?} runs in ${seconds} s, ${cov:-cov: ?}, peak ${rss:-?} MB"
    fi
    printf 'fuzz %-12s %-6s %s\n' "$t" "$status" "$summary"
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: findings in ${failed[*]}; see $out/logs and $out/findings" >&2
    exit 1
fi
