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
# 2. speedup: one proof that takes minutes on one worker, once in one vexa-cli and then
#    with 1 and 2 local workers: the speed-up, and apart from each other
#    - the driver's own overhead: its CPU time (with a local cluster the scheduler's and
#      the workers' too), the split, and the time workers had no unit while units waited,
#      as a share of the solving time (the wall time less the cluster's start and stop);
#    - the cost of splitting: the units' CPU time less the one vexa-cli's (more nodes, as
#      units share no table, and a process per unit).
#
# VEXA_CLI (default build/vexa-cli, built when missing); VEXA_BENCH_POSITIONS, the table
# as "BOARD:MOVES" words; VEXA_BENCH_LONG, the long proof as vexa-cli solve's arguments
# (default "9x8 --moves 1,1,h": 125 units, all of them needed, some 5 minutes on one
# worker); VEXA_BENCH_DEPTH (default 1) and VEXA_BENCH_LONG_DEPTH (default 1), the depths
# of the splits. Needs an otherwise idle machine with at least 2 processors for figures
# worth quoting.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="${VEXA_CLI:-$root/build/vexa-cli}"
if [ ! -x "$cli" ]; then
  cmake --preset dev -S "$root" >/dev/null
  cmake --build "$root/build" --target vexa-cli >/dev/null
fi
driver="$root/tools/solve-cluster"
positions=(${VEXA_BENCH_POSITIONS:-8x8:2,2,v 8x8:1,1,h 9x7:1,1,h})
long="${VEXA_BENCH_LONG:-9x8 --moves 1,1,h}"
depth="${VEXA_BENCH_DEPTH:-1}"
long_depth="${VEXA_BENCH_LONG_DEPTH:-1}"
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
  read -r -a proof <<<"$long"
  echo "## Speed-up and overhead: ${proof[*]}, depth $long_depth"
  # The one-process solve, for what splitting costs: its CPU time against the units'.
  /usr/bin/python3 - "$cli" "${proof[@]}" >"$scratch/one.json" <<'PY'
import json, resource, subprocess, sys
out = subprocess.run([sys.argv[1], "solve"] + sys.argv[2:] + ["--json", "--threads", "1"], check=True,
                     capture_output=True, text=True).stdout
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(json.dumps(dict(json.loads(out), cpu_seconds=usage.ru_utime + usage.ru_stime)))
PY
  for workers in 1 2; do
    "$driver" "${proof[@]}" --local-workers "$workers" --depth "$long_depth" --json --vexa-cli "$cli" \
      >"$scratch/long$workers.json"
  done
  /usr/bin/python3 - "$scratch/one.json" "$scratch/long1.json" "$scratch/long2.json" <<'PY'
import json, sys
one, *split = (json.load(open(path)) for path in sys.argv[1:4])
print(f"vexa-cli solve --threads 1: {one['seconds']:.1f} s, {one['cpu_seconds']:.1f} s CPU, {one['nodes']} nodes\n")
print("| Workers | Wall | Cluster start+stop | Solving | Units solved | Driver CPU | Idle | Driver's overhead "
      "| Unit CPU | Nodes | Cost of splitting |")
print("|---|---|---|---|---|---|---|---|---|---|---|")


def solving(report):
    return report["seconds"] - report["units"]["cluster_seconds"]


for workers, report in enumerate(split, 1):
    units = report["units"]
    # The driver's own overhead: its CPU (with a local cluster the scheduler's and the
    # workers' too), the split, and the time workers had no unit while units waited.
    own = units["driver_cpu_seconds"] + units["split_seconds"] + units["idle_seconds"]
    # The cost of splitting: the units' CPU beyond the one-process solve's (more nodes,
    # no shared table, a process per unit).
    cost = units["cpu_seconds"] - one["cpu_seconds"]
    print(f"| {workers} | {report['seconds']:.1f} s | {units['cluster_seconds']:.2f} s | {solving(report):.1f} s "
          f"| {units['solved']} | {units['driver_cpu_seconds']:.2f} s | {units['idle_seconds']:.2f} s "
          f"| {100 * own / solving(report):.1f} % | {units['cpu_seconds']:.1f} s | {report['nodes']} "
          f"| {cost:+.1f} s ({100 * cost / one['cpu_seconds']:+.0f} %) |")
first, second = split
same = all((report["result"], report["line"], report.get("winning_lines")) ==
           (one["result"], one["line"], one.get("winning_lines")) for report in split)
print(f"\nSpeed-up of 2 workers over 1: {first['seconds'] / second['seconds']:.2f}x in all, "
      f"{solving(first) / solving(second):.2f}x solving; same answer as vexa-cli: {'yes' if same else 'NO'}")
PY
fi
