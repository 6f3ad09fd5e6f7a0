#!/usr/bin/env bash
# Run by tools/pictures inside xvfb-run: starts the game, opens the Ring board with
# player 1 human and player 2 the computer, clicks a few lines and takes the picture.
set -euo pipefail
openbox >/dev/null 2>&1 &
sleep 1
cd "$VEXA_WORK"
"$VEXA_BINARY" >/dev/null 2>&1 &
game=$!
trap 'kill "$game" 2>/dev/null || true' EXIT
window=""
for _ in $(seq 100); do  # up to 20 s for the main window to appear
  window="$(xdotool search --onlyvisible --name '^VEXA$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "pictures: the game window did not appear" >&2; exit 1; }
xdotool windowactivate --sync "$window"
sleep 0.5
xdotool key n           # "Neues Spiel"
sleep 1
xdotool key Down Return  # "Spielfeld laden" with the only board, Ring; start
sleep 1
for _ in $(seq 12); do xdotool key 0; done  # zoom in to 36 pixels a cell
sleep 1

# The board's origin on the screen, from the bottom right corner of the grey squares
# (the tool bar's icon has that grey too, so the top left corner could be the icon's).
import -window root "$VEXA_WORK/screen.png"
cell=36 cells=12  # the Ring board is 12 x 12 cells
read -r width height left top < <(convert "$VEXA_WORK/screen.png" -alpha off -fill black \
  +opaque 'rgb(120,128,136)' -trim -format '%w %h %X %Y\n' info: | tr -d '+')
left=$((left + width - cells * cell)) top=$((top + height - cells * cell))
click() {  # grid x, grid y: grid point (x, y) sits at (x + 1, y + 1) cells from the origin
  xdotool mousemove $((left + (${1} + 1) * cell)) $((top + (${2} + 1) * cell)) click 1
  sleep 0.3
}
line() {  # x1 y1 x2 y2: the human's line, then time for the computer's answer
  click "$1" "$2"; click "$3" "$4"; sleep 0.7
}
line 0 1 2 1
line 8 0 10 0
line 1 8 1 10
line 6 8 8 10
line 4 1 6 1
line 10 4 10 6
sleep 1
import -window "$window" "$VEXA_SHOT"
