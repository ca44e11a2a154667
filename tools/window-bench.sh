#!/usr/bin/env bash
# Measures the window under Xvfb with Mesa's software renderer at 540 x 960 without vsync.
# First the real game on level 5 (the largest board) with every socket filled by a stored
# board, set up by a window script on a fresh save file; the measurement starts when the
# script ends. It runs twice: with the 12 balls a level sells, bought in play, and with 20
# balls, stored as the ball upgrade's level (19: the level's first ball and 19 more) so that
# the level loads them at its start, at 540 x 960 and at 1920 x 1080. Then the demo board (42
# shapes, 20 balls). Each prints
# the median and 99th percentile frame times, the main thread's CPU time per frame (llvmpipe's
# raster threads take most of the wall time), the time from the process start to the first
# drawn frame and the peak memory.
# With --web it measures the 20-ball board at 540 x 960 only, in the window and then in the
# browser build in headless Chromium on SwiftShader (tools/web-bench.mjs), one after the other.
#   tools/window-bench.sh [--web] [SECONDS] [PRESET]      (default 10 s, release)
set -euo pipefail
cd "$(dirname "$0")/.."
web=false
if [ "${1:-}" = "--web" ]; then
    web=true
    shift
fi
seconds=${1:-10}
preset=${2:-release}
level=5
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target rollgold >/dev/null
if $web; then tools/web-build.sh >/dev/null; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1920x24" \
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
# The stored ball upgrade is read up to the end of its price table, and the pipe holds a
# slot for each ball: for the 20 balls, a copy of the data where the level's table goes on,
# doubling, and its pipe's slots stand closer.
cp -r data "$work/data"
python3 -c '
import json, sys
path = sys.argv[1]
level = json.load(open(path))
ball = level["prices"]["ball"]
while len(ball) < 20:
    ball.append(ball[-1] * 2)
slots = level["pipe"]["slots"]
x, top, bottom = slots[0][0], slots[0][1], slots[-1][1]
level["pipe"]["slots"] = [[x, top - (top - bottom) * i / 19] for i in range(20)]
json.dump(level, open(path, "w"), indent=1)' "$work/data/levels/level$level.json"
build/$preset/rollgold --check-data --data "$work/data" >/dev/null

if $web; then
    echo "window benchmark: $seconds s, the real game, level $level full ($count shapes, 20 balls), 540 x 960, Xvfb + llvmpipe"
    run --script "$work/stored.rgs" --save "$work/stored.db" --data "$work/data" --seed 3 --window-size 540x960 \
        --window-bench "$seconds"
    echo
    # The page takes the changed level as a data file written over the shipped one.
    python3 -c '
import json, sys
print(json.dumps({"levels/level" + sys.argv[2] + ".json": open(sys.argv[1]).read()}))' \
        "$work/data/levels/level$level.json" "$level" >"$work/data.json"
    echo "browser benchmark: $seconds s, the real game, level $level full ($count shapes, 20 balls), 540 x 960, headless Chromium + SwiftShader"
    node tools/web-bench.mjs "$seconds" 540x960 "$work" "script=/bench/stored.rgs&data=/bench/data.json&save=bench&fresh=1&seed=3"
    exit
fi
echo "window benchmark: $seconds s, the real game, level $level full ($count shapes, 12 balls), 540 x 960, Xvfb + llvmpipe"
run --script "$work/bought.rgs" --save "$work/bought.db" --seed 3 --window-bench "$seconds"
echo
# The 20-ball board in the portrait window and in a landscape one (the game in its column).
for size in 540x960 1920x1080; do
    echo "window benchmark: $seconds s, the real game, level $level full ($count shapes, 20 balls), ${size/x/ x }, Xvfb + llvmpipe"
    rm -f "$work/stored.db"*
    run --script "$work/stored.rgs" --save "$work/stored.db" --data "$work/data" --seed 3 --window-size "$size" \
        --window-bench "$seconds"
    echo
done
echo "window benchmark: $seconds s, the demo board (42 shapes, 20 balls), 540 x 960, Xvfb + llvmpipe"
run --window-bench "$seconds"
