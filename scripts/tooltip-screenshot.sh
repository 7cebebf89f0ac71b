#!/usr/bin/env bash
# Takes the picture of a memo line's tooltip: the window after a click on
# Button_1_2, the memo back at its top, the pointer resting on the line
# "Cannot convert 'eins' to int" (its eleventh), in a virtual X server.
# Writes docs/qt-tooltip.png. Usage: scripts/tooltip-screenshot.sh   (needs a build)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${MARROW_IN_XVFB:-}" ]; then
  MARROW_IN_XVFB=1 exec scripts/xvfb.sh -s "-screen 0 800x600x24" "$0" "$@"
fi

./build/shell/marrow 2>/dev/null &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
xdotool windowmove --sync "$window" 40 40
xdotool windowfocus --sync "$window"
# From the memo, the first of the tab order, on to the second button; then
# back to the memo, at its top.
xdotool key Tab Tab space
sleep 0.5
xdotool key shift+Tab shift+Tab ctrl+Home
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"
# The memo's eleventh line: the memo begins 8 pixels into the window, a line
# is about 13 pixels high.
xdotool mousemove --sync $((X + 60)) $((Y + 8 + 10 * 13 + 6))
xdotool mousemove_relative --sync 1 0
sleep 1.5
# Wider and taller than the window: the tooltip reaches past its edges.
import -window root -crop "$((WIDTH + 360))x$((HEIGHT + 160))+${X}+${Y}" +repage docs/qt-tooltip.png
echo "wrote docs/qt-tooltip.png"
