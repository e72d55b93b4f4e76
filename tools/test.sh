#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything and runs the whole test suite through ctest.
#   tools/test.sh           the suite on the release build
#   tools/test.sh asan      the same suite under the address and undefined-behaviour sanitizers
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset="${1:-release}"
tools/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# Mesa keeps a shader cache under the real home; keep ours inside the build.
export MESA_SHADER_CACHE_DIR="$PWD/build/$preset/mesa-cache"
ctest --preset "$preset" -j "$(nproc)"
