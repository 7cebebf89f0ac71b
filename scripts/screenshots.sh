#!/usr/bin/env bash
# Takes the README's pictures: the window after a click on each button, in a
# virtual X server. Usage: scripts/screenshots.sh [scale factor]   (needs a build)
set -euo pipefail
cd "$(dirname "$0")/.."
scale=${1:-1}
if [ -z "${MARROW_IN_XVFB:-}" ]; then
  MARROW_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x640x24" "$0" "$@"
fi

QT_SCALE_FACTOR=$scale ./build/shell/marrow 2>/dev/null &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)

suffix=""
[ "$scale" = 1 ] || suffix="@${scale}x"
# Button centres from the form definition: left + width/2, top + height/2.
for number in 1 2 3 4; do
  read -r x y < <(awk -v name="Button_1_$number" '
    $0 ~ "name=\"" name "\"" { found = 1 }
    found && /<x>/ { gsub(/[^0-9]/, ""); x = $0 }
    found && /<y>/ { gsub(/[^0-9]/, ""); y = $0 }
    found && /<width>/ { gsub(/[^0-9]/, ""); w = $0 }
    found && /<height>/ { gsub(/[^0-9]/, ""); print int(x + w / 2), int(y + $0 / 2); exit }' shell/MarrowU.ui)
  xdotool mousemove $((x * scale)) $((y * scale)) click 1
  sleep 0.5
  import -window "$window" "docs/Button_1_${number}${suffix}.png"
done
echo "wrote docs/Button_1_[1-4]${suffix}.png"
