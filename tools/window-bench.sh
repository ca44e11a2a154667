#!/usr/bin/env bash
# Measures the window under Xvfb with Mesa's software renderer at 540 x 960 without vsync.
# First the real game on level 5 (the largest board) with every socket filled by a stored
# board, set up by a window script on a fresh save file; the measurement starts when the
# script ends. It runs twice: with the 12 balls a level sells, bought in play, and with 20
# balls, stored as the ball upgrade's level (19: the level's first ball and 19 more) so that
# the level loads them at its start, at 540 x 960 and at 1920 x 1080. Then the demo board (42
# shapes, 20 balls). Each prints the median and 99th percentile frame times, the main thread's
# CPU time per frame (llvmpipe's raster threads take most of the wall time), the time from the
# process start to the first drawn frame and the peak memory.
# With --web it measures the 20-ball board at 540 x 960 only, in the window and then in the
# browser build in headless Chromium on SwiftShader (tools/web-bench.mjs), one after the other.
# With --against REV it measures the 20-ball board at 540 x 960 in this checkout's release
# build and in REV's (built beside it by tools/against.sh), RUNS times each, interleaved, each
# side on its own commit's data; the frames are timed from outside the game by
# tools/swap-probe.cpp (loaded with LD_PRELOAD, it times the window's buffer swaps over the last
# SECONDS - 1 s of the run), so that a commit whose window prints fewer figures is measured the
# same way. It prints each run and the medians of the frame times and of the main thread's CPU
# time per frame, and their ratios.
#   tools/window-bench.sh [--web] [SECONDS] [PRESET]      (default 10 s, release)
#   tools/window-bench.sh --against REV [SECONDS] [RUNS]  (default 10 s, 5 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=game
case "${1:-}" in
    --web) mode=web; shift ;;
    --against)
        mode=against
        rev=${2:?usage: tools/window-bench.sh --against REV [SECONDS] [RUNS]}
        shift 2
        ;;
esac
seconds=${1:-10}
level=5
if [ $mode = against ]; then
    runs=${2:-5}
    preset=release
    . tools/against.sh
    build_against "$rev" rollgold
else
    preset=${2:-release}
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)" --target rollgold >/dev/null
fi
if [ $mode = web ]; then tools/web-build.sh >/dev/null; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # BINARY OPTIONS...
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1920x24" \
        "$@" 2> >(grep -v '^ALSA' >&2)
}

# The set-up scripts of a checkout's data directory DATA into the directory OUT: bought.rgs
# and stored.rgs. The level's sockets are named as the grid names them ("X:x Y:y"), in the
# level file's order; the stored board of level L is "L_listCount" with its entries on L + 1.
scripts() {  # DATA OUT
    local sockets count
    mapfile -t sockets < <(python3 -c '
import json, sys
for x, y in json.load(open(sys.argv[1]))["board"]["socketOrder"]:
    print(f"X:{x} Y:{y}")' "$1/levels/level$level.json")
    count=${#sockets[@]}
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
    } >"$2/bought.rgs"
    {
        board
        echo "set ${level}_addBall int 19"
        echo 'wait 4'
        echo "expect level == $level"
        echo "expect board.length == $count"
        echo 'wait 3'
        echo 'expect balls.count == 20'
    } >"$2/stored.rgs"
    shapes=$count
}

# The stored ball upgrade is read up to the end of its price table, and the pipe holds a
# slot for each ball: for the 20 balls, a copy DEST of the data directory DATA where the
# level's table goes on, doubling, and its pipe's slots stand closer; BINARY checks it.
twenty_balls_data() {  # DATA DEST BINARY
    cp -r "$1" "$2"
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
json.dump(level, open(path, "w"), indent=1)' "$2/levels/level$level.json"
    "$3" --check-data --data "$2" >/dev/null
}

scripts data "$work"
twenty_balls_data data "$work/data" "build/$preset/rollgold"
game=build/$preset/rollgold
stored=(--script "$work/stored.rgs" --save "$work/stored.db" --data "$work/data" --seed 3)

if [ $mode = against ]; then
    # Each side plays its own commit's level and data; the two scripts differ only if the
    # level's sockets do.
    mkdir -p "$work/old"
    scripts "$against_src/data" "$work/old"
    twenty_balls_data "$against_src/data" "$work/old/data" "$against_bin/rollgold"
    old=(--script "$work/old/stored.rgs" --save "$work/old/stored.db" --data "$work/old/data" --seed 3)
    g++ -O2 -shared -fPIC tools/swap-probe.cpp -o "$work/swap-probe.so" -ldl
    probed() {  # NAME BINARY OPTIONS...: one run, its probe's line into $work/NAME
        local name=$1
        shift
        rm -f "$work"/stored.db* "$work"/old/stored.db*
        run env LD_PRELOAD="$work/swap-probe.so" ROLLGOLD_PROBE_SECONDS="$(awk "BEGIN { print $seconds - 1 }")" \
            ROLLGOLD_PROBE_OUT="$work/$name" "$@" --window-size 540x960 --window-bench "$seconds" >"$work/$name.out"
        # The window's own figure where it prints one, beside the probe's.
        grep -h '^main-thread CPU' "$work/$name.out" | sed 's/^/    the window itself: /' >>"$work/$name" || true
    }
    echo "window benchmark against $against_short: $seconds s a run, $runs runs each, interleaved, the real game," \
        "level $level full ($shapes shapes, 20 balls), 540 x 960, Xvfb + llvmpipe"
    echo "load before: $(uptime)"
    for i in $(seq "$runs"); do
        probed "old.$i" "$against_bin/rollgold" "${old[@]}"
        probed "new.$i" "$game" "${stored[@]}"
        echo "run $i of $runs: $against_short $(head -1 "$work/old.$i")"
        echo "run $i of $runs: $against_here $(head -1 "$work/new.$i")"
        tail -n +2 "$work/new.$i"
    done
    echo "load after: $(uptime)"
    python3 - "$work" "$runs" "$against_short" "$against_here" <<'PY'
import re, statistics, sys
work, runs, old_name, new_name = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
fields = ("frame median", "p99", "main-thread CPU median")
def medians(side):
    values = {f: [] for f in fields}
    for i in range(1, runs + 1):
        line = open(f"{work}/{side}.{i}").readline()
        for f in fields:
            values[f].append(float(re.search(f"{f} ([0-9.]+) ms", line).group(1)))
    return {f: statistics.median(v) for f, v in values.items()}
old, new = medians("old"), medians("new")
print(f"{'median of the runs':>24}  {'frame median':>12}  {'frame p99':>10}  {'main-thread CPU':>15}")
for name, m in ((old_name, old), (new_name, new)):
    print(f"{name:>24}  {m[fields[0]]:9.2f} ms  {m[fields[1]]:7.2f} ms  {m[fields[2]]:12.2f} ms")
print(f"{new_name + ' / ' + old_name:>24}  {new[fields[0]] / old[fields[0]]:12.3f}  {new[fields[1]] / old[fields[1]]:10.3f}"
      f"  {new[fields[2]] / old[fields[2]]:15.3f}")
print(f"main-thread CPU per frame {100 * (1 - new[fields[2]] / old[fields[2]]):.1f} % lower than at {old_name}")
PY
    exit
fi

if [ $mode = web ]; then
    echo "window benchmark: $seconds s, the real game, level $level full ($shapes shapes, 20 balls), 540 x 960, Xvfb + llvmpipe"
    run "$game" "${stored[@]}" --window-size 540x960 --window-bench "$seconds"
    echo
    # The page takes the changed level as a data file written over the shipped one.
    python3 -c '
import json, sys
print(json.dumps({"levels/level" + sys.argv[2] + ".json": open(sys.argv[1]).read()}))' \
        "$work/data/levels/level$level.json" "$level" >"$work/data.json"
    echo "browser benchmark: $seconds s, the real game, level $level full ($shapes shapes, 20 balls), 540 x 960, headless Chromium + SwiftShader"
    node tools/web-bench.mjs "$seconds" 540x960 "$work" "script=/bench/stored.rgs&data=/bench/data.json&save=bench&fresh=1&seed=3"
    exit
fi
echo "window benchmark: $seconds s, the real game, level $level full ($shapes shapes, 12 balls), 540 x 960, Xvfb + llvmpipe"
run "$game" --script "$work/bought.rgs" --save "$work/bought.db" --seed 3 --window-bench "$seconds"
echo
# The 20-ball board in the portrait window and in a landscape one (the game in its column).
for size in 540x960 1920x1080; do
    echo "window benchmark: $seconds s, the real game, level $level full ($shapes shapes, 20 balls), ${size/x/ x }, Xvfb + llvmpipe"
    rm -f "$work/stored.db"*
    run "$game" "${stored[@]}" --window-size "$size" --window-bench "$seconds"
    echo
done
echo "window benchmark: $seconds s, the demo board (42 shapes, 20 balls), 540 x 960, Xvfb + llvmpipe"
run "$game" --window-bench "$seconds"
