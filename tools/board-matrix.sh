#!/bin/sh
# Runs the board matrix (every level against every shape level, and the mixed boards), at most
# JOBS boards at once (6 unless set), and prints one line per board: its counters.
#     tools/board-matrix.sh [build/release/rollgold-bench] [filter]
set -eu
BENCH=${1:-build/release/rollgold-bench}
FILTER=${2:-'BM_(FullBoard|MixedBoard)/'}
JOBS=${JOBS:-6}
"$BENCH" --benchmark_list_tests --benchmark_filter="$FILTER" |
    sed 's/[][\.*^$]/\\&/g' |
    xargs -P "$JOBS" -I{} "$BENCH" --benchmark_filter='^{}$' --benchmark_format=console 2>&1 |
    grep -E '^BM_' | sort -V
