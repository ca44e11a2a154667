#!/usr/bin/env bash
# Measures the window under Xvfb with Mesa's software renderer at 540 x 960 without vsync.
# First the real game on level 5 (the largest board) with every socket filled by a stored
# board, set up by a window script on a fresh save file; the measurement starts when the
# script ends. It runs twice: with the 12 balls a level sells, bought in play, and with 20
# balls, stored as the ball upgrade's level (19: the level's first ball and 19 more) so that
# the level loads them at its start. Then the demo board (42 shapes, 20 balls). Each prints
# the median and 99th percentile frame times, the time from the process start to the first
# drawn frame and the peak memory.
#   tools/window-bench.sh [SECONDS] [PRESET]      (default 10 s, release)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
preset=${2:-release}
level=5
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target rollgold >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1080x1920x24" \
        "build/$preset/rollgold" "$@" 2> >(grep -v '^ALSA' >&2)
}

# The level's sockets, named as the grid names them ("X:x Y:y"), in the level file's order.
mapfile -t sockets < <(python3 -c '
import json, sys
for x, y in json.load(open(sys.argv[1]))["board"]["socketOrder"]:
    print(f"X:{x} Y:{y}")' "data/levels/level$level.json")
count=${#sockets[@]}

# The stored board of level L is "L_listCount" with its entries on L + 1.
board() {
    echo 'set _tutorial int 1'
    echo "set _curLevel int $level"
    echo "set _unlockedLevel int $level"
    echo 'set _gold float 1e12'
    echo "set ${level}_listCount int $count"
    for i in "${!sockets[@]}"; do
        echo "set $((level + 1))_objectLevel$i int $((i % 12 + 1))"
        echo "set $((level + 1))_parent$i string \"${sockets[$i]}\""
    done
}
{
    board
    echo 'wait 4'
    echo "expect level == $level"
    echo "expect board.length == $count"
    for _ in $(seq 11); do echo 'press SpawnBall'; echo 'wait 0.3'; done
    echo 'wait 3'
    echo 'expect balls.count >= 10'
} >"$work/bought.rgs"
{
    board
    echo "set ${level}_addBall int 19"
    echo 'wait 4'
    echo "expect level == $level"
    echo "expect board.length == $count"
    echo 'wait 3'
    echo 'expect balls.count == 20'
} >"$work/stored.rgs"

echo "window benchmark: $seconds s, the real game, level $level full ($count shapes, 12 balls), 540 x 960, Xvfb + llvmpipe"
run --script "$work/bought.rgs" --save "$work/bought.db" --seed 3 --window-bench "$seconds"
echo
echo "window benchmark: $seconds s, the real game, level $level full ($count shapes, 20 balls), 540 x 960, Xvfb + llvmpipe"
run --script "$work/stored.rgs" --save "$work/stored.db" --seed 3 --window-bench "$seconds"
echo
echo "window benchmark: $seconds s, the demo board (42 shapes, 20 balls), 540 x 960, Xvfb + llvmpipe"
run --window-bench "$seconds"
