#!/usr/bin/env bash
# Measures the window under Xvfb with Mesa's software renderer: the full demo board (42
# shapes, 20 balls) at 540 x 960 without vsync. Prints the median and 99th percentile frame
# times, the time from the process start to the first drawn frame and the peak memory.
#   tools/window-bench.sh [SECONDS] [PRESET]      (default 10 s, release)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
preset=${2:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target rollgold >/dev/null
echo "window benchmark: $seconds s of the full demo board, 540 x 960, Xvfb + $(LIBGL_ALWAYS_SOFTWARE=1 echo llvmpipe)"
SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1080x1920x24" \
    "build/$preset/rollgold" --window-bench "$seconds" 2> >(grep -v '^ALSA' >&2)
