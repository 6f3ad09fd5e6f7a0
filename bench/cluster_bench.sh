#!/usr/bin/env bash
# tools/solve-cluster against vexa-cli solve, on local Dask clusters.
#
#   bench/cluster_bench.sh            # both parts below
#   bench/cluster_bench.sh answers    # only the first
#   bench/cluster_bench.sh speedup    # only the second
#
# 1. answers: on a table of positions that take 1 to 60 s on one thread, the result and
#    every winning line (--all) of solve-cluster with 1, 2 and 4 local workers against
#    vexa-cli solve --threads 1, with the times.
# 2. speedup: one proof that takes minutes on one worker, with 1 and then 2 local workers:
#    the speed-up, and the driver's overhead: its wall time less the least time the units
#    need on that many workers (their total over the workers, or the longest unit when that
#    is longer), as a share of its wall time. Idle workers waiting for an answer that
#    decides what comes next count as overhead too.
#
# VEXA_CLI (default build/vexa-cli, built when missing); VEXA_BENCH_POSITIONS, the table
# as "BOARD:MOVES" words; VEXA_BENCH_LONG, the long proof as "BOARD:MOVES"; VEXA_BENCH_DEPTH
# (default 1) and VEXA_BENCH_LONG_DEPTH (default 2), the depths of the splits. Needs an
# otherwise idle machine with at least 2 processors for figures worth quoting.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="${VEXA_CLI:-$root/build/vexa-cli}"
if [ ! -x "$cli" ]; then
  cmake --preset dev -S "$root" >/dev/null
  cmake --build "$root/build" --target vexa-cli >/dev/null
fi
driver="$root/tools/solve-cluster"
positions=(${VEXA_BENCH_POSITIONS:-8x8:2,2,v 8x8:1,1,h 9x9:1,1,h})
long="${VEXA_BENCH_LONG:-9x9:3,3,r}"
depth="${VEXA_BENCH_DEPTH:-1}"
long_depth="${VEXA_BENCH_LONG_DEPTH:-2}"
part="${1:-all}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The fields of a JSON report that must agree, on one line.
answer_of() {  # file
  /usr/bin/python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); print(r["result"], r["line"], r.get("winning_lines"))' "$1"
}
seconds_of() {  # file
  /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["seconds"])' "$1"
}

run_driver() {  # board moves workers depth output [more options]
  local board="$1" moves="$2" workers="$3" split="$4" out="$5"; shift 5
  "$driver" "$board" --moves "$moves" --local-workers "$workers" --depth "$split" --json --vexa-cli "$cli" "$@" >"$out"
}

if [ "$part" = all ] || [ "$part" = answers ]; then
  echo "## Identical answers (--all, depth $depth)"
  echo "| Position | vexa-cli 1 thread | 1 worker | 2 workers | 4 workers | Same |"
  echo "|---|---|---|---|---|---|"
  for position in "${positions[@]}"; do
    board="${position%%:*}"; moves="${position#*:}"
    "$cli" solve "$board" --moves "$moves" --all --json --threads 1 >"$scratch/ref.json"
    expected="$(answer_of "$scratch/ref.json")"
    row="| $board --moves $moves | $(seconds_of "$scratch/ref.json") s"
    same=yes
    for workers in 1 2 4; do
      run_driver "$board" "$moves" "$workers" "$depth" "$scratch/got.json" --all
      row+=" | $(seconds_of "$scratch/got.json") s"
      [ "$(answer_of "$scratch/got.json")" = "$expected" ] || same=NO
    done
    echo "$row | $same |"
  done
fi

if [ "$part" = all ] || [ "$part" = speedup ]; then
  board="${long%%:*}"; moves="${long#*:}"
  echo "## Speed-up and overhead: $board --moves $moves, depth $long_depth"
  echo "| Workers | Wall | Units solved | Unit time total | Longest unit | Overhead |"
  echo "|---|---|---|---|---|---|"
  for workers in 1 2; do
    run_driver "$board" "$moves" "$workers" "$long_depth" "$scratch/long$workers.json"
    /usr/bin/python3 - "$scratch/long$workers.json" "$workers" <<'EOF'
import json, sys
report = json.load(open(sys.argv[1]))
workers = int(sys.argv[2])
units = report["units"]
wall = report["seconds"]
least = max(units["seconds"] / workers, units["longest_seconds"])
print(f"| {workers} | {wall:.1f} s | {units['solved']} | {units['seconds']:.1f} s | {units['longest_seconds']:.1f} s "
      f"| {100 * (wall - least) / wall:.1f} % |")
EOF
  done
  /usr/bin/python3 - "$scratch/long1.json" "$scratch/long2.json" <<'EOF'
import json, sys
one, two = (json.load(open(path)) for path in sys.argv[1:3])
same = (one["result"], one["line"]) == (two["result"], two["line"])
print(f"\nSpeed-up of 2 workers over 1: {one['seconds'] / two['seconds']:.2f}x; same answer: {'yes' if same else 'NO'}")
EOF
fi
