#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything and runs the whole test suite through ctest.
#   tools/test.sh           the suite on the release build
#   tools/test.sh asan      the same suite under the address and undefined-behaviour sanitizers
#   tools/test.sh ci        what CI runs (also when CI=true): the release suite, then the sanitizer
#                           suite (every replay included), the replays compared between the debug and
#                           release builds, the soak and each fuzz target for a short fixed time
# With CI=true (as continuous integration sets it), or with "ci", a warning fails the build.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset="${1:-release}"
if [ "$preset" = ci ] || { [ $# -eq 0 ] && [ "${CI:-}" = true ]; }; then
    preset=ci
fi
tools/setup.sh
# What CI runs, run by hand, builds as CI does.
werror=OFF
if [ "${CI:-}" = "true" ] || [ "$preset" = ci ]; then werror=ON; fi
# Mesa keeps a shader cache under the real home; keep ours inside the build.
suite() {
    # Given every time, so a build tree configured once for CI does not keep it for a later local run.
    cmake --preset "$1" -DROTRUNNER_WERROR="$werror" >/dev/null
    cmake --build --preset "$1"
    MESA_SHADER_CACHE_DIR="$PWD/build/$1/mesa-cache" ctest --preset "$1" -j "$(nproc)"
}

if [ "$preset" != ci ]; then
    suite "$preset"
    exit 0
fi

# Each stage says how long it took, so a slow one shows in the CI log.
step() {
    local name="$1" start=$SECONDS
    shift
    echo "== ci: $name"
    "$@"
    echo "== ci: $name took $((SECONDS - start)) s"
}
step "release suite" suite release
step "sanitizer suite" suite asan
debug_game() {
    cmake --preset debug -DROTRUNNER_WERROR="$werror" >/dev/null
    cmake --build --preset debug --target rotrunner
}
step "debug build" debug_game
step "replays, debug against release" tools/compare_replays.sh build/debug/Scripts/rotrunner \
    build/release/Scripts/rotrunner
step "soak" build/release/tests/Soak/rotrunner_soak 1000
step "fuzz" tools/fuzz.sh "${FUZZ_SECONDS:-30}"
