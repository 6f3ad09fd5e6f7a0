#!/bin/bash
# The speed-up of "vexa-cli match" from its worker threads: the median wall time of the
# same match with --jobs 1 and with --jobs 2 (runs alternate, so that a change in the
# machine's load falls on both), and their ratio. The games are the same for any J, so
# only the threads differ. Wall time is what a user waits for; on a busy machine the
# ratio falls short, so the load average is printed before and after.
#
# usage: bench/match_threads.sh [VEXA_CLI] [BOARD] [FIRST] [SECOND] [GAMES] [RUNS]
#        defaults: build/vexa-cli 20x20 3 5 40 3
set -euo pipefail

cli=${1:-build/vexa-cli}
board=${2:-20x20}
first=${3:-3}
second=${4:-5}
games=${5:-40}
runs=${6:-3}

[ -x "$cli" ] || { echo "match_threads: no vexa-cli at $cli (build it first)" >&2; exit 2; }

seconds_of_run() {
  local start end
  start=$(date +%s.%N)
  "$cli" match "$board" --first "$first" --second "$second" --games "$games" --jobs "$1" > /dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "match $board, strength $first against $second, $games games, $runs runs each, $(nproc) processors"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
one=() two=()
for ((run = 1; run <= runs; ++run)); do
  one+=("$(seconds_of_run 1)")
  two+=("$(seconds_of_run 2)")
  printf 'run %d: jobs 1 %.2f s, jobs 2 %.2f s\n' "$run" "${one[-1]}" "${two[-1]}"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
m1=$(printf '%s\n' "${one[@]}" | median)
m2=$(printf '%s\n' "${two[@]}" | median)
awk -v a="$m1" -v b="$m2" 'BEGIN { printf "median: jobs 1 %.2f s, jobs 2 %.2f s, speed-up %.2fx\n", a, b, a / b }'
