#!/usr/bin/env bash
# Measures a benchmark of this checkout against the same benchmark built from another commit,
# on the same machine in the same run. REV is checked out in a git worktree beside the build
# directory (build/against/REV) and built there by tools/against.sh; then the two binaries run
# one after the other, RUNS times each, interleaved, and the medians of their wall and CPU
# times are compared. The counters of each side's last run (the simulator's summary) are
# printed too.
#   tools/bench-against.sh REV [FILTER] [RUNS]     (default BM_SimulateHour, 5 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
rev=${1:?usage: tools/bench-against.sh REV [FILTER] [RUNS]}
filter=${2:-BM_SimulateHour}
runs=${3:-5}
. tools/against.sh
build_against "$rev" rollgold-bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each side runs in its own checkout, so that it reads the data of its own commit.
root=$(pwd)
for i in $(seq "$runs"); do
    (cd "$against_src" && "$root/$against_bin/rollgold-bench" --benchmark_filter="$filter" --benchmark_format=json \
        >"$work/old.$i.json" 2>/dev/null)
    build/release/rollgold-bench --benchmark_filter="$filter" --benchmark_format=json >"$work/new.$i.json" 2>/dev/null
    echo "run $i of $runs done" >&2
done

python3 - "$work" "$runs" "$against_short" "$against_here" <<'PY'
import json, statistics, sys
work, runs, old_name, new_name = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
def load(side):
    out = {}
    for i in range(1, runs + 1):
        for b in json.load(open(f"{work}/{side}.{i}.json"))["benchmarks"]:
            out.setdefault(b["name"], []).append(b)
    return out
old, new = load("old"), load("new")
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
        "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name"}
for name in sorted(set(old) | set(new)):
    print(name)
    med = {}
    for label, side in ((old_name, old), (new_name, new)):
        rs = side.get(name)
        if not rs:
            print(f"  {label:>16}: missing")
            continue
        times = [r["real_time"] for r in rs]
        cpus = [r["cpu_time"] for r in rs]
        med[label] = (statistics.median(times), statistics.median(cpus))
        unit = rs[0]["time_unit"]
        print(f"  {label:>16}: median {med[label][0]:.4g} {unit} of {len(times)} runs ({', '.join(f'{t:.4g}' for t in times)});"
              f" CPU median {med[label][1]:.4g} {unit}")
        counters = {k: v for k, v in rs[-1].items() if k not in skip and isinstance(v, (int, float))}
        if counters:
            print(" " * 20 + "  ".join(f"{k}={v:.17g}" for k, v in counters.items()))
    if len(med) == 2:
        print(f"  speed-up {med[old_name][0] / med[new_name][0]:.2f}x (CPU time {med[old_name][1] / med[new_name][1]:.2f}x)")
PY
