#!/usr/bin/env bash
# Takes the README's pictures: the window after a click on each button, in a
# virtual X server. Usage: scripts/screenshots.sh [scale factor]   (needs a build)
set -euo pipefail
cd "$(dirname "$0")/.."
scale=${1:-1}
if [ -z "${MARROW_IN_XVFB:-}" ]; then
  MARROW_IN_XVFB=1 exec scripts/xvfb.sh -s "-screen 0 1024x640x24" "$0" "$@"
fi

QT_SCALE_FACTOR=$scale ./build/shell/marrow 2>/dev/null &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)

suffix=""
[ "$scale" = 1 ] || suffix="@${scale}x"
# Each button pressed from the keyboard as a user reaches it: the focus starts
# in the memo, the first of the definition's tab order, and Tab goes on to the
# buttons in their order.
xdotool windowfocus --sync "$window"
for number in 1 2 3 4; do
  xdotool key Tab space
  sleep 0.5
  import -window "$window" "docs/Button_1_${number}${suffix}.png"
done
echo "wrote docs/Button_1_[1-4]${suffix}.png"
