#!/bin/sh
# Chapter 1 played through from a fresh profile in the real program and window: a name is typed for the
# first profile (real X key and mouse events, xdotool) and the game quit; then the whole chapter is
# played in the window from the title by one replay (`--replay`), through the real menus and saves: the
# story button, each stage's committed winning run, the win panel, the chapter scene's next stage and
# its preview panel, and after the last stage the story-mode scene.
#
# Why a replay: a stage run is frame-exact only on the fixed frame time a replay runs on (in a window as
# headless), and X events arrive when the machine lets them. tests/Window/road_replay.py lays each
# stage's winning run in at the frame its scene starts, found by playing the road so far headless with a
# copy of the profile, and works the menus with pad presses (which a replay carries; clicks on the
# interface come from the window itself). So the menus, the opening of the stages one by one and the
# saving are the game's own: a stage button that had not opened would be passed over by the selection
# and the next run would play on the wrong stage.
#
# Checked: the save file after each stage holds one more result, the last being the one that stage's
# "# saved:" line names; while a stage with tutorial prompts runs, its prompt plate shows on the subtitle
# line; once the chapter is won, the title's story button leads to the story-mode scene, whose back
# button leads to the title again.
# Arguments: the game program, rotrunner_window_probe, a scratch folder (see window_steps.sh).
set -eu
. "$(dirname "$0")/window_steps.sh"
under_xvfb 75 "$@"

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
name="僵尸Zed"
fresh_folders "$name"

# The results in the save file, one StageStatus number per won stage, comma-separated.
results() {
    base64 -d "$save" 2>/dev/null | tr -d ' \n' | sed -n 's/.*"stageGoalStatusList":\[\([0-9,]*\)\].*/\1/p'
}
status_number() {
    case "$1" in
    CompletedOnly) echo 0 ;; ReachedFirstGoal) echo 1 ;; ReachedSecondGoal) echo 2 ;;
    ReachedBothGoals) echo 3 ;; NoDamage) echo 4 ;; ReachedFirstGoalsAndNoDamage) echo 5 ;;
    ReachedSecondGoalAndNoDamage) echo 6 ;; ReachedBothGoalsAndNoDamage) echo 7 ;; *) echo "?" ;;
    esac
}

begin "a fresh start: the title asks for a name"
start_game
settle asking 20
where Main DialogCanvas/InputDialog/InputField
bind_han_keys
xdotool mousemove --window "$wid" "$x" "$y" click 1
sleep 0.3
xdotool type --delay 40 "$name"
xdotool key Return
eventually '[ -s "$save" ]' 15 || fail "no save file after the name was confirmed"
settle title 10
quit_from_title >/dev/null

begin "the road through chapter 1, laid out"
python3 "$here/road_replay.py" "$game" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$out/road.replay" ||
    fail "the road could not be laid out"
end=$(sed -n 's/^end //p' "$out/road.replay.plan")
stages=$(grep -c '^stage ' "$out/road.replay.plan")
# Which stages teach with prompts: their maps hold guide triggers.
prompted=""
i=0
for path in $(python3 -c "import json,sys; print(' '.join(json.load(open(sys.argv[1]))['chapters'][0]['stages']))" \
    "$repo/Assets/Records/StoryList.json"); do
    grep -q '"component": "GuideTrigger"' "$repo/Assets/Templates/$path.json" && prompted="$prompted $i"
    i=$((i + 1))
done
echo "  $stages stages, $end frames; prompts in stages:${prompted:- none}"

begin "chapter 1 played in the window"
"$game" --replay "$out/road.replay" --frames $((end + 30)) >"$log" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Rotrunner$' | head -n 1) || true
[ -n "$wid" ] || fail "no window named Rotrunner within 60 s"
where Gaming Canvas/Hud/Subtitle
# The left end of the subtitle's plate (clear of any text), in its dark colour; the same colour above and
# below it is a panel's (the win panel, the preview), not the plate.
plateX=$((x - 270)) plateY=$((y - 16)) aboveY=$((y - 64)) belowY=$((y + 32))
seen=""
won=0
while running; do
    shots=$((shots + 1))
    shot="$out/road.xwd"
    xwd -id "$wid" -silent >"$shot" 2>/dev/null || break
    plate=0
    share=$("$probe" share "$shot" "$plateX" "$plateY" 14 32 60 35 67 2>/dev/null) || share=0
    if above "$share" 0.8; then
        up=$("$probe" share "$shot" "$plateX" "$aboveY" 14 24 60 35 67 2>/dev/null) || up=1
        down=$("$probe" share "$shot" "$plateX" "$belowY" 14 24 60 35 67 2>/dev/null) || down=1
        above 0.3 "$up" && above 0.3 "$down" && plate=1
    fi
    now=$(results)
    count=$(echo "$now" | tr ',' '\n' | grep -c . || true)
    if [ "$count" != "$won" ]; then
        [ "$count" = $((won + 1)) ] || fail "the save went from $won to $count results at once: [$now]"
        want=$(status_number "$(sed -n "$count"'s/^stage [^ ]* //p' "$out/road.replay.plan")")
        got=$(echo "$now" | tr ',' '\n' | tail -n 1)
        # (A replay without its "# saved:" line fails the story's replay test.)
        [ "$want" = "?" ] || [ "$got" = "$want" ] || fail "stage $count saved $got, its winning replay says $want"
        echo "  stage $count won and saved ($got)"
        cp "$shot" "$out/won-$count.xwd"
        won=$count
    fi
    if [ "$plate" = 1 ] && ! echo " $seen " | grep -q " $won "; then
        seen="$seen $won"
        cp "$shot" "$out/prompt-$won.xwd"
        echo "  a prompt on the subtitle line in stage $((won + 1))"
    fi
    sleep 0.1
done
wait "$pid" || fail "the game ended with status $?"
pid=
[ "$won" = "$stages" ] || fail "$won of the chapter's $stages stages were won and saved: [$(results)]"
for i in $prompted; do
    echo " $seen " | grep -q " $i " || fail "no prompt seen on the subtitle line in stage $((i + 1))"
done
if grep -q "^rotrunner: error:" "$log"; then fail "the game reported errors"; fi

if [ "$stages" -ge 7 ]; then
    begin "with chapter 1 won, story mode opens the story-mode scene"
    start_game
    settle title 20
    title="$shot"
    click Main Canvas/Menu/StoryButton
    changes_from story "$title" 10 || fail "the story button changed nothing"
    story="$shot"
    # It is the scene the chapter scene goes back to once chapter 1 is won: its first chapter's card
    # opens the chapter scene, whose back button returns to the same picture, and its own back button
    # leads to the title.
    click StoryMode Canvas/Chapters/Chapter1
    changes_from chapter "$story" 10 || fail "the first chapter's card opened nothing"
    click Chapter Canvas/Back
    returns_to story-again "$story" 10 || fail "the chapter scene's back button did not return to the story button's scene"
    settle story-again 10
    click StoryMode Canvas/Back
    returns_to back "$title" 10 || fail "the story-mode scene's back button did not lead to the title"
    quit_from_title >/dev/null
fi
for f in "$out"/*.xwd; do [ -e "$f" ] && "$probe" png "$f" "${f%.xwd}.png" && rm -f "$f"; done
echo "chapter 1 from a fresh profile: passed ($stages stages)"
