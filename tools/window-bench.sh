#!/usr/bin/env bash
# Measures the window under Xvfb with Mesa's software renderer at 540 x 960 without vsync.
# First the real game: level 5 (the largest board, 70 sockets) with every socket filled by a
# stored board and as many balls as the level sells (12), set up by a window script on a
# fresh save file; the measurement starts when the script ends. Then the demo board (42
# shapes, 20 balls). Each prints the median and 99th percentile frame times, the time from
# the process start to the first drawn frame and the peak memory.
#   tools/window-bench.sh [SECONDS] [PRESET]      (default 10 s, release)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
preset=${2:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target rollgold >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1080x1920x24" \
        "build/$preset/rollgold" "$@" 2> >(grep -v '^ALSA' >&2)
}

# Level 5's board is 7 x 10 sockets; its stored board is "5_listCount" with the entries on 6.
{
    echo 'set _tutorial int 1'
    echo 'set _curLevel int 5'
    echo 'set _unlockedLevel int 5'
    echo 'set _gold float 1e12'
    echo 'set 5_listCount int 70'
    i=0
    for y in 9 8 7 6 5 4 3 2 1 0; do
        for x in 0 1 2 3 4 5 6; do
            echo "set 6_objectLevel$i int $((i % 12 + 1))"
            echo "set 6_parent$i string \"X:$x Y:$y\""
            i=$((i + 1))
        done
    done
    echo 'wait 4'
    echo 'expect level == 5'
    echo 'expect board.length == 70'
    for _ in $(seq 11); do echo 'press SpawnBall'; echo 'wait 0.3'; done
    echo 'wait 3'
    echo 'expect balls.count >= 10'
} >"$work/full.rgs"

echo "window benchmark: $seconds s, the real game, level 5 full (70 shapes, 12 balls), 540 x 960, Xvfb + llvmpipe"
run --script "$work/full.rgs" --save "$work/full.db" --seed 3 --window-bench "$seconds"
echo
echo "window benchmark: $seconds s, the demo board (42 shapes, 20 balls), 540 x 960, Xvfb + llvmpipe"
run --window-bench "$seconds"
