#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything and runs the whole test suite through ctest.
#   tools/test.sh           the suite on the release build
#   tools/test.sh asan      the same suite under the address and undefined-behaviour sanitizers
# With CI=true (as continuous integration sets it) a warning fails the build.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset="${1:-release}"
tools/setup.sh
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
# Given every time, so a build tree configured once for CI does not keep it for a later local run.
cmake --preset "$preset" -DROTRUNNER_WERROR="$werror" >/dev/null
cmake --build --preset "$preset"
# Mesa keeps a shader cache under the real home; keep ours inside the build.
export MESA_SHADER_CACHE_DIR="$PWD/build/$preset/mesa-cache"
ctest --preset "$preset" -j "$(nproc)"
