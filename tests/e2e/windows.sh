#!/usr/bin/env bash
# The end-to-end session against the Windows build's program under Wine, in its
# own Xvfb. Skipped (77) when that build has not been made (scripts/windows.sh).
# Usage: windows.sh <e2e driver> <wine> <marrow.exe>
set -u
driver=$1 wine=$2 program=$3
if [ ! -f "$program" ]; then
  echo "no Windows build at $program: skipped"
  exit 77
fi
# The Windows build's own Wine prefix, with its Wine server kept for the run.
export WINEPREFIX
WINEPREFIX=$(cd "$(dirname "$program")/.." && pwd)/wineprefix
export WINEDEBUG=-all
exec xvfb-run -a -s "-screen 0 800x600x24" bash -c \
  'wineserver -p; "$@"; status=$?; wineserver -k; exit $status' -- \
  "$driver" -- "$wine" "$program"
