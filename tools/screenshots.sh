#!/usr/bin/env bash
# Takes the README's screenshots of the real game in the window under Xvfb, each from a fresh
# save file set up by its script: the board in play, the same in a landscape window, the HUD,
# a merge and an open panel.
#   tools/screenshots.sh [OUTDIR] [PRESET]      (default docs/screenshots, release)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
preset=${2:-release}
command -v xvfb-run >/dev/null || { echo "screenshots.sh: needs xvfb-run" >&2; exit 1; }
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target rollgold >/dev/null
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A played-in first level: the tutorial done, gold in hand, the board of level 1 stored as
# COUNT shapes in the sockets' buying order (levels from LEVELS, repeated).
board() {
    local count=$1; shift
    local levels=("$@")
    echo 'set _tutorial int 1'
    echo "set 1_listCount int $count"
    local order=(0,6 1,6 2,6 3,6 4,6 5,6 5,5 4,5 3,5 2,5 1,5 0,5 0,4 1,4 2,4 3,4 4,4 5,4 5,3 4,3 3,3
                 2,3 1,3 0,3 0,2 1,2 2,2 3,2 4,2 5,2 5,1 4,1 3,1 2,1 1,1 0,1 0,0 1,0 2,0 3,0 4,0 5,0)
    for ((i = 0; i < count; ++i)); do
        local xy=${order[i]}
        echo "set 2_objectLevel$i int ${levels[i % ${#levels[@]}]}"
        echo "set 2_parent$i string \"X:${xy%,*} Y:${xy#*,}\""
    done
}

shot() {  # NAME [WINDOWSIZE], then the script on standard input
    local name=$1 size=${2:-540x960}
    cat >"$work/$name.rgs"
    echo "screenshot $out/$name.png" >>"$work/$name.rgs"
    echo "quit" >>"$work/$name.rgs"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1920x24" "build/$preset/rollgold" --window-size "$size" \
        --script "$work/$name.rgs" --save "$work/$name.db" --seed 7 >/dev/null 2> >(grep -v '^ALSA' >&2)
    echo "wrote $out/$name.png"
}

# The board in play: most sockets taken by shapes of many levels, balls rolling through them;
# then the same board in a landscape window.
playing() {
    board 30 1 2 3 4 5 6 7 8 3 5
    echo 'set _gold float 5000000'
    echo 'wait 4'
    for _ in $(seq 12); do echo 'press SpawnBall'; echo 'wait 0.4'; done
    echo 'wait 3'
}
playing | shot board
playing | shot landscape 1600x900

# The HUD: a young board with gold to spend, every purchase affordable.
{
    board 8 1 2 1 3 2 1 1 2
    echo 'set _gold float 2600'
    echo 'wait 4'
    echo 'press SpawnBall'
    echo 'wait 0.5'
    echo 'press SpawnBall'
    echo 'wait 2.5'
} | shot hud

# A merge: two level 3 shapes side by side, one dragged onto the other, the picture an eighth
# of a second later, the new shape's burst flying out and its badge up.
{
    board 12 3 3 1 2 4 2 1 5 2 1 4 2
    echo 'set _gold float 900'
    echo 'wait 4'
    echo 'press SpawnBall'
    echo 'wait 2'
    echo 'drag-socket "X:0 Y:6" "X:1 Y:6" 0.3'
    echo 'wait 0.12'
} | shot merge

# An open panel: the achievements, some of them reached.
{
    board 10 1 2 3 4 5 1 2 3 1 2
    echo 'set _gold float 12000'
    echo 'wait 4'
    echo 'press AchievementsButton'
    echo 'wait 0.8'
} | shot panel
