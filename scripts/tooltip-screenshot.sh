#!/usr/bin/env bash
# Takes the picture of a memo line's tooltip: the window after a click on
# Button_1_3, the pointer resting on its third line, in a virtual X server.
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
# From the memo, the first of the tab order, on to the third button.
xdotool key Tab Tab Tab space
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
# The memo's third line: the memo begins 8 pixels into the window, a line is
# about 16 pixels high.
xdotool mousemove --sync $((X + 60)) $((Y + 8 + 2 * 16 + 8))
xdotool mousemove_relative --sync 1 0
sleep 1.5
# Wider than the window: the tooltip reaches past its right edge.
import -window root -crop "$((WIDTH + 360))x${HEIGHT}+${X}+${Y}" +repage docs/qt-tooltip.png
echo "wrote docs/qt-tooltip.png"
