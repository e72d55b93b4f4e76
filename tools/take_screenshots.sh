#!/bin/sh
# Takes the README's screenshots with the game's own --screenshot option, in a virtual X display: the
# title and the chapter scene of a profile that has played the first stage, the pause panel and the win
# panel of the first stage, the title of a profile with a 32-character name, and the first stage along
# its rope and over its first pit, the ghost of a won first stage over the pit its player falls into, the
# night stage in its circle of light, diving and alone, the tutorial's first prompt on the desktop and
# on a phone (its ring round the jump button) and its dive over still water with the trail and the
# reflection; then the title and the paused first stage in English; the weapons' gallery: the weapon
# panel, the weapon button cooling down, and cooling down without the mana for another cast; the first
# stage's preview, and the chapter list of a profile that has finished the first chapter; then, full
# screen on a 2560 x 1080 display (21:9), the title, the chapter scene and the chapter list again.
# A look at each chapter theme; the ultimates gallery's two ultimates; one story stage of each chapter.
# Usage: tools/take_screenshots.sh [GAME [FOLDER]]
# (defaults: build/debug/Scripts/rotrunner and docs/screenshots).
set -eu
cd "$(dirname "$0")/.."
game="${1:-build/debug/Scripts/rotrunner}"
out="${2:-docs/screenshots}"
[ -x "$game" ] || { echo "take_screenshots: no game program at $game (build it first)" >&2; exit 1; }
mkdir -p "$out"
# The Chinese shots in Chinese whatever the machine's locale (the English ones choose English in 设置).
export LC_ALL=C.UTF-8
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# Kept pictures (the game's start-up cache) stay in the throwaway folder too.
export XDG_CACHE_HOME="$home/cache"

# A profile that won the first stage with both goals (one injury) and took its coins.
name="僵尸Zed"
mkdir -p "$home/data/rotrunner/Players" "$home/config/rotrunner"
printf '{\n  "playerList": "%s"\n}\n' "$name" >"$home/config/rotrunner/settings.json"
printf '{\n  "name": "%s",\n  "coinCount": 24,\n  "diamondCount": 0,\n  "stageGoalStatusList": [\n    3\n  ]\n}' \
    "$name" | base64 -w 0 >"$home/data/rotrunner/Players/$name"

# The road as a pad takes it (a first Confirm shows the selection, the second presses it): the title's
# story button leads this profile, one stage done, to the chapter scene, which shows what it has won.
# The chapter scene's pad selection moves down onto the first stage, which opens its preview.
printf '30 button_down Confirm\n31 button_up Confirm\n40 button_down Confirm\n41 button_up Confirm\n60 button_down Confirm\n61 button_up Confirm\n70 button_down Down\n71 button_up Down\n80 button_down Confirm\n81 button_up Confirm\n' \
    >"$home/preview.replay"
# A stage is paused a second in.
printf '30 button_down Confirm\n31 button_up Confirm\n40 button_down Confirm\n41 button_up Confirm\n' \
    >"$home/story.replay"
printf '60 button_down Pause\n61 button_up Pause\n' >"$home/pause.replay"
# The night stage: a dive as the circle of light closes, then the hero alone in its last light.
printf '150 key_down LeftShift\n151 key_up LeftShift\n' >"$home/night.replay"

# The longest name a profile may have, in its own data and config folders.
long="僵尸僵尸僵尸僵尸僵尸僵尸僵尸僵尸僵尸僵尸僵尸僵尸僵尸僵尸僵尸僵尸"
mkdir -p "$home/long/data/rotrunner/Players" "$home/long/config/rotrunner"
printf '{\n  "playerList": "%s"\n}\n' "$long" >"$home/long/config/rotrunner/settings.json"
printf '{\n  "name": "%s",\n  "coinCount": 24,\n  "diamondCount": 0,\n  "stageGoalStatusList": [\n    3\n  ]\n}' \
    "$long" | base64 -w 0 >"$home/long/data/rotrunner/Players/$long"

# A profile that has finished the first chapter: the story button leads to the chapter list.
seven="僵尸Eve"
mkdir -p "$home/seven/data/rotrunner/Players" "$home/seven/config/rotrunner"
printf '{\n  "playerList": "%s"\n}\n' "$seven" >"$home/seven/config/rotrunner/settings.json"
printf '{\n  "name": "%s",\n  "coinCount": 212,\n  "diamondCount": 3,\n  "stageGoalStatusList": [7, 3, 5, 1, 7, 3, 0]\n}' \
    "$seven" | base64 -w 0 >"$home/seven/data/rotrunner/Players/$seven"

# The same profile with the English texts chosen in 设置.
mkdir -p "$home/en/config/rotrunner"
printf '{\n  "playerList": "%s",\n  "Language": "en"\n}\n' "$name" >"$home/en/config/rotrunner/settings.json"
# A new profile goes from the title straight into the first stage (two Confirms, the stage's first frame
# is frame 41); the stage replays are shifted by that. A win keeps its ghost; the profile is then made new
# again, so that the next run of the first stage, which falls into the first pit, has the ghost beside it.
ghost="幽灵"
mkdir -p "$home/ghost/data/rotrunner/Players" "$home/ghost/config/rotrunner"
printf '{\n  "playerList": "%s"\n}\n' "$ghost" >"$home/ghost/config/rotrunner/settings.json"
newGhostProfile() {
    printf '{\n  "name": "%s",\n  "coinCount": 0,\n  "diamondCount": 0,\n  "stageGoalStatusList": []\n}' \
        "$ghost" | base64 -w 0 >"$home/ghost/data/rotrunner/Players/$ghost"
}
shifted() {
    printf '30 button_down Confirm\n31 button_up Confirm\n40 button_down Confirm\n41 button_up Confirm\n'
    grep -v '^#' "$1" | awk '{ $1 = $1 + 41; print }'
}
shifted tests/StageContent/Replays/C1AwakeWin.replay >"$home/ghost/win.replay"
shifted tests/StageContent/Replays/C1AwakeIdle.replay >"$home/ghost/fall.replay"
newGhostProfile
XDG_DATA_HOME="$home/ghost/data" XDG_CONFIG_HOME="$home/ghost/config" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$game" --headless --replay "$home/ghost/win.replay" --frames 2400 >/dev/null
[ -s "$home/ghost/data/rotrunner/Players/$ghost-Stages.C1Awake.ghost" ] || { echo "take_screenshots: no ghost kept" >&2; exit 1; }
newGhostProfile

# One story stage of each chapter, in its chapter's theme, at a frame of its winning run
# (tests/StageContent/Replays/<Name>Win.replay): Story1.png to Story5.png. A stage not made yet is left out.
story_shots="1:C1Leap:1400 2:C2Pond:1600 3:C3Eaves:1200 4:C4Wheels:1200 5:C5Ropes:1600"
for shot in $story_shots; do
    [ -f "Assets/Records/Stages/$(echo "$shot" | cut -d: -f2).json" ] ||
        echo "take_screenshots: no stage $(echo "$shot" | cut -d: -f2) yet, Story$(echo "$shot" | cut -d: -f1).png left out" >&2
done

unset SDL_VIDEODRIVER
XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    set -e
    game="$1" out="$2" home="$3"
    "$game" --frames 60 --screenshot "$out/Title.png"
    "$game" --replay "$home/story.replay" --frames 90 --screenshot "$out/Chapter.png"
    "$game" --stage Stages/Meadow --replay "$home/pause.replay" --frames 120 --screenshot "$out/Pause.png"
    "$game" --stage Stages/Meadow --replay tests/StageContent/Replays/MeadowWin.replay --frames 1100 \
        --screenshot "$out/Win.png"
    "$game" --stage Stages/Meadow --replay tests/StageContent/Replays/MeadowWin.replay --frames 340 \
        --screenshot "$out/Pit.png"
    "$game" --stage Stages/Meadow --replay tests/StageContent/Replays/MeadowWin.replay --frames 480 \
        --screenshot "$out/Rope.png"
    "$game" --stage Gallery/Night --replay "$home/night.replay" --frames 162 --screenshot "$out/NightDive.png"
    "$game" --stage Gallery/Night --replay "$home/night.replay" --frames 200 --screenshot "$out/NightLight.png"
    "$game" --stage Gallery/Tutorial --replay tests/StageContent/Replays/TutorialWin.replay --frames 240 \
        --screenshot "$out/TutorialPrompt.png"
    "$game" --touch --stage Gallery/Tutorial --frames 240 --screenshot "$out/TutorialTouch.png"
    "$game" --stage Gallery/Tutorial --replay tests/StageContent/Replays/TutorialWin.replay --frames 800 \
        --screenshot "$out/TutorialDive.png"
    "$game" --stage BossStages/ZombieKun --replay tests/StageContent/Replays/ZombieKunWin.replay --frames 880 \
        --screenshot "$out/BossZombieKun.png"
    "$game" --stage BossStages/StoryZombieKun --replay tests/StageContent/Replays/StoryZombieKunWin.replay \
        --frames 1300 --screenshot "$out/BossStoryZombieKun.png"
    "$game" --stage BossStages/GhostHead --replay tests/StageContent/Replays/GhostHeadWin.replay --frames 1525 \
        --screenshot "$out/BossGhostHead.png"
    "$game" --stage BossStages/PeaRaider --replay tests/StageContent/Replays/PeaRaiderWin.replay \
        --frames 372 --screenshot "$out/BossPeaRaider.png"
    "$game" --stage BossStages/StoryPeaRaider --replay tests/StageContent/Replays/StoryPeaRaiderWin.replay \
        --frames 445 --screenshot "$out/BossStoryPeaRaider.png"
    "$game" --stage BossStages/Shikigami --replay tests/StageContent/Replays/ShikigamiWin.replay \
        --frames 1385 --screenshot "$out/BossShikigami.png"
    XDG_DATA_HOME="$home/long/data" XDG_CONFIG_HOME="$home/long/config" "$game" --frames 60 \
        --screenshot "$out/LongName.png"
    XDG_CONFIG_HOME="$home/en/config" "$game" --frames 60 --screenshot "$out/TitleEnglish.png"
    XDG_CONFIG_HOME="$home/en/config" "$game" --stage Stages/Meadow --replay "$home/pause.replay" --frames 120 \
        --screenshot "$out/PauseEnglish.png"
    XDG_DATA_HOME="$home/ghost/data" XDG_CONFIG_HOME="$home/ghost/config" "$game" \
        --replay "$home/ghost/fall.replay" --frames 430 --screenshot "$out/Ghost.png"
    "$game" --stage Galleries/Weapons --replay tests/StageContent/Replays/WeaponsWin.replay --frames 21 \
        --screenshot "$out/WeaponPanel.png"
    "$game" --stage Galleries/Weapons --replay tests/StageContent/Replays/WeaponsWin.replay --frames 190 \
        --screenshot "$out/WeaponCooling.png"
    "$game" --stage Galleries/Weapons --replay tests/StageContent/Replays/WeaponsWin.replay --frames 668 \
        --screenshot "$out/WeaponMasks.png"
    "$game" --replay "$home/preview.replay" --frames 120 --screenshot "$out/Preview.png"
    XDG_DATA_HOME="$home/seven/data" XDG_CONFIG_HOME="$home/seven/config" "$game" --replay "$home/story.replay" \
        --frames 90 --screenshot "$out/StoryMode.png"
    # The chapter themes, one look-stage each (Stages/Scratch): the ground at the start of the rope; the
    # rooftops under their night, the circle of light still closing.
    for theme in Graveyard Garden Greenhouse Temple; do
        "$game" --stage "Scratch/$theme" --frames 150 --screenshot "$out/Theme$theme.png"
    done
    "$game" --stage Scratch/Rooftops --frames 90 --screenshot "$out/ThemeRooftops.png"
    # The ultimates gallery: the banner of the ghost hand, the hand thrown with its eyes, the burst of
    # the hand bomb, the burning skull firing, the meatball rolling ahead.
    ult=tests/StageContent/Replays/UltimatesWin.replay
    for shot in UltimateBanner:420 UltimateGhostHand:530 UltimateHandBomb:1002 UltimateFireballs:1760 \
        UltimateMeatball:2180; do
        "$game" --stage Galleries/Ultimates --replay "$ult" --frames "${shot#*:}" \
            --screenshot "$out/${shot%%:*}.png"
    done
    # The story, one stage per chapter ("CHAPTER:NAME:FRAME").
    for shot in $4; do
        chapter=$(echo "$shot" | cut -d: -f1) name=$(echo "$shot" | cut -d: -f2) frame=$(echo "$shot" | cut -d: -f3)
        [ -f "Assets/Records/Stages/$name.json" ] || continue
        "$game" --stage "Stages/$name" --replay "tests/StageContent/Replays/${name}Win.replay" --frames "$frame" \
            --screenshot "$out/Story$chapter.png"
    done
' sh "$game" "$out" "$home" "$story_shots"

# Full screen needs a window manager; its title font is X's built-in cursor font.
XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 2560x1080x24" sh -c '
    set -e
    game="$1" out="$2" home="$3"
    evilwm -fn cursor >/dev/null 2>&1 &
    sleep 0.5
    "$game" --fullscreen --frames 90 --screenshot "$out/TitleWide.png"
    "$game" --fullscreen --replay "$home/story.replay" --frames 90 --screenshot "$out/ChapterWide.png"
    XDG_DATA_HOME="$home/seven/data" XDG_CONFIG_HOME="$home/seven/config" "$game" --fullscreen \
        --replay "$home/story.replay" --frames 90 --screenshot "$out/StoryModeWide.png"
' sh "$game" "$out" "$home"
ls -l "$out"
