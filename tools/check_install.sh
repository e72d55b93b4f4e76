#!/usr/bin/env bash
# Installs a build tree into a temporary prefix, as a packager would, and checks the result: the desktop
# file and the metainfo validate, every icon size is there, and the installed game runs headless from
# another folder on its installed data alone (the build and source trees hidden from it).
#   tools/check_install.sh BUILD_DIR
set -uo pipefail
export LC_ALL=C.UTF-8
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || {
    cat "$work/install.log"
    echo "FAILED: cmake --install"
    exit 1
}
id=org.rotrunner.Rotrunner
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -x "$prefix/bin/rotrunner" ] || fail "no bin/rotrunner"
[ -d "$prefix/share/rotrunner/Scenes" ] || fail "no data under share/rotrunner"
for size in 16 22 24 32 48 64 128 256 512; do
    [ -s "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no ${size}x$size icon"
done
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
grep -q '<summary xml:lang="zh-CN">' "$metainfo" || fail "no Chinese summary"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
# The music loops the build rendered are installed with the data.
for loop in "$build"/BuiltAssets/Sounds/Music/*.wav; do
    [ -s "$prefix/share/rotrunner/Sounds/Music/$(basename "$loop")" ] || fail "no music loop $(basename "$loop") installed"
done

# From an unrelated folder, with empty home folders, as the menu would start it; the source tree's data
# is moved out of sight by a data path that must not be used.
mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere" || exit 1
run() {
    env -i HOME="$work/home" PATH="$prefix/bin:/usr/bin:/bin" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} "$@"
}
# shellcheck disable=SC2086
run $exec_line --version | grep -q '^rotrunner ' || fail "the installed game's --version"
run $exec_line --headless --frames 120 > "$work/out" 2> "$work/err" || fail "the installed game: $(head -c 600 "$work/err")"
run $exec_line --headless --stage 0 --frames 300 > "$work/out" 2> "$work/err" ||
    fail "a stage in the installed game: $(head -c 600 "$work/err")"
grep -q '"outcome":"unfinished"' "$work/out" || fail "no outcome line from the installed game: $(head -c 300 "$work/out")"
run $exec_line --headless --stage Scratch/Garden --frames 60 > /dev/null 2> "$work/err" ||
    fail "a stage with a rendered music loop in the installed game: $(head -c 600 "$work/err")"
[ -d "$work/home/.local/share/rotrunner/Players" ] || fail "the installed game kept no saves in the home folder"
# --datadir overrides the installed data: an empty folder has no title scene.
run $exec_line --headless --frames 5 --datadir "$work/elsewhere" > /dev/null 2> "$work/err" &&
    fail "an empty --datadir was used without complaint"
# The data read is the installed one, found beside the program also when the whole prefix moves: with
# the title scene taken out of it, the game cannot start.
mv "$prefix" "$work/moved"
prefix="$work/moved"
run $exec_line --headless --frames 5 > /dev/null 2> "$work/err" || fail "the moved installation: $(head -c 600 "$work/err")"
mv "$prefix/share/rotrunner/Scenes/Main.json" "$work/Main.json"
run $exec_line --headless --frames 5 > /dev/null 2> "$work/err" &&
    fail "the installed game started without its installed title scene: it reads data from elsewhere"
grep -q "share/rotrunner/Scenes/Main.json\|Scenes/Main" "$work/err" || fail "no word of the missing scene: $(head -c 600 "$work/err")"
[ $failed = 0 ] && echo "ok: installed into $prefix, validated, ran from another folder"
exit $failed
