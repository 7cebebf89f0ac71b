#!/usr/bin/env bash
# Takes docs/windows-tooltip.png: the Windows build under Wine, in a virtual X
# server, after a click on Button_1_3, with the pointer resting on a line of
# the memo and that line's tooltip showing. Needs the build windows-x64 and
# its tests' Wine prefix (made by its ctest run), with no test running in it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${MARROW_IN_XVFB:-}" ]; then
  MARROW_IN_XVFB=1 exec scripts/xvfb.sh -s "-screen 0 800x600x24" "$0" "$@"
fi
export WINEPREFIX=$PWD/build-windows-x64/wineprefix WINEDEBUG=-all
export WINEDLLOVERRIDES=winemenubuilder.exe=d
/usr/lib/wine/wine64 build-windows-x64/shell/marrow.exe &
program=$!
trap 'kill $program 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
# Button_1_3 as a user reaches it from the keyboard: the focus starts in the
# memo, the first of the tab order. With no window manager, the keys go to
# the window under the pointer.
xdotool mousemove --window "$window" 40 120
sleep 0.5
xdotool key Tab Tab Tab space
sleep 1
# The pointer onto a line in the memo's middle, at rest, as a user's hand.
xdotool mousemove --window "$window" 44 122
sleep 0.2
xdotool mousemove --window "$window" 46 124
sleep 1.5
import -window root docs/windows-tooltip.png
echo "wrote docs/windows-tooltip.png"
