#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the game (release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/setup.sh
cmake --preset release -DROTRUNNER_TESTS=OFF -DROTRUNNER_BENCH=OFF >/dev/null
cmake --build --preset release --target rotrunner
exec build/release/Scripts/rotrunner "$@"
