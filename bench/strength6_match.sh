#!/bin/bash
# How strong strength 6 is, measured with vexa-cli match at a fixed seed: against
# strength 5 with either colour on 10x10, 20x20, 30x30 and 50x50 and on two boards with
# holes, and against itself with a tenth of the time (player 0 at the full budget,
# player 1 at a tenth, then the colours swapped). Prints, for each match, the line of
# strength 6's wins (or the full-time side's) with the Wilson interval vexa-cli gives.
# One game at a time per match: strength 6 plays by the clock, so two games sharing a
# core would each get half of it.
#
# The match against itself is on SELF_BOARD (default bench/boards/Lopsided.VEXA, 20x20 with
# four holes out of line): on a symmetric empty board the first player wins by the mirror
# answers at any time, and the lopsided one has no mirror, so the search decides.
#
# usage: [SELF_BOARD=B] bench/strength6_match.sh [VEXA_CLI] [GAMES] [MOVE_TIME] [BOARDS...]
#        defaults: build/vexa-cli 20 1 10x10 20x20 30x30 50x50 data/boards/Ring.VEXA
#                  data/boards/Treppe.VEXA
# A whole 50x50 game at one second a move takes many minutes; pass fewer boards or a
# shorter MOVE_TIME for a quick look.
set -euo pipefail

cli=${1:-build/vexa-cli}
games=${2:-20}
move_time=${3:-1}
shift $(( $# < 3 ? $# : 3 ))
boards=("$@")
[ ${#boards[@]} -gt 0 ] || boards=(10x10 20x20 30x30 50x50 data/boards/Ring.VEXA data/boards/Treppe.VEXA)
seed=29

[ -x "$cli" ] || { echo "strength6_match: no vexa-cli at $cli (build it first)" >&2; exit 2; }

# The report line of the given player from one match.
wins_of() {  # player args...
  local player=$1
  shift
  "$cli" match "$@" --seed "$seed" --threads 1 | grep "^Player $player "
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for board in "${boards[@]}"; do
  echo "$board, 6 first against 5:  $(wins_of 0 "$board" --first 6 --second 5 --games "$games" --move-time "$move_time")"
  echo "$board, 5 first against 6:  $(wins_of 1 "$board" --first 5 --second 6 --games "$games" --move-time "$move_time")"
done
tenth=$(awk -v t="$move_time" 'BEGIN { print t / 10 }')
board=${SELF_BOARD:-bench/boards/Lopsided.VEXA}
echo "$board, 6 first against 6 at a tenth:  $(wins_of 0 "$board" --first 6 --second 6 --games "$games" \
  --move-time "$move_time,$tenth")"
echo "$board, 6 at a tenth first against 6:  $(wins_of 1 "$board" --first 6 --second 6 --games "$games" \
  --move-time "$tenth,$move_time")"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
