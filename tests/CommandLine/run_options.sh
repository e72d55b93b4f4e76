#!/bin/bash
# The real program's own options: --version, the usage and exit status 2 on a bad command line, and
# --userdir taking the place of the XDG folders.
# Usage: run_options.sh ROTRUNNER
set -u
game=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

out=$("$game" --version) || fail "--version ends with a failure"
[[ $out =~ ^rotrunner\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version says \"$out\""

touch "$home/a-file"
for args in "--bogus" "--frames ten" "--datadir $home/missing" "--datadir $home/a-file" "--userdir $home/a-file" \
    "--datadir" "--headless --seed x"; do
    # shellcheck disable=SC2086
    "$game" $args > "$home/out" 2> "$home/err" < /dev/null
    rc=$?
    [ $rc -eq 2 ] || fail "$args: exit $rc, not 2"
    grep -q "^rotrunner: " "$home/err" || fail "$args: no reason on standard error: $(head -c 300 "$home/err")"
    grep -q "^Usage: rotrunner" "$home/err" || fail "$args: no usage on standard error"
    [ -s "$home/out" ] && fail "$args: wrote to standard output: $(head -c 300 "$home/out")"
    echo "ok: $args refused"
done

# The title makes the profile folder at once: under --userdir, and nothing in the XDG folders.
"$game" --headless --frames 30 --userdir "$home/mine" > /dev/null 2> "$home/err" < /dev/null ||
    fail "a run with --userdir: $(head -c 300 "$home/err")"
[ -d "$home/mine/Players" ] || fail "no Players folder under --userdir"
[ -e "$home/data" ] || [ -e "$home/config" ] && fail "--userdir still wrote to the XDG folders"
echo "ok: --userdir"
exit $failed
