#!/usr/bin/env bash
# The soak: a thousand headless stage runs (or RUNS) in one process, each with a random seed and random
# input, on the release build. Fails on a crash, a run without an outcome or memory that grows.
#   tools/soak.sh [RUNS] [SEED]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target rotrunner_soak
build/release/tests/Soak/rotrunner_soak "${1:-1000}" ${2:+"$2"}
