#!/bin/sh
# Renders the demo scene with the real program under a virtual X display, then runs the suite's GL
# tests against the screenshot. Arguments: the game program, the test program, a scratch folder.
set -eu
game="$1"
tests="$2"
out="$3"
mkdir -p "$out"
shot="$out/Demo.png"
log="$out/RenderGL.log"
rm -f "$shot" "$log"
unset SDL_VIDEODRIVER
# The pictures the game keeps between starts stay in the scratch folder.
export XDG_CACHE_HOME="$out/cache"
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  set -e
  "$1" --scene Demo --frames 5 --screenshot "$3"
  RR_RENDER_GL=1 RR_RENDER_DEMO_SHOT="$3" "$2" --gtest_filter="RenderGL*" > "$4" 2>&1 || { cat "$4"; exit 1; }
' sh "$game" "$tests" "$shot" "$log"
cat "$log"
# A filter that matches nothing, or tests that skipped, would pass silently: insist they ran.
grep -q "^\[  PASSED  \] [1-9][0-9]* test" "$log"
! grep -q "SKIPPED" "$log"
