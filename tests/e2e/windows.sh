#!/usr/bin/env bash
# The end-to-end session against the Windows build's program under Wine, in its
# own Xvfb. Skipped (77) when that build has not been made (scripts/windows.sh).
# Usage: windows.sh <e2e driver> <wine> <marrow.exe>
# Another program, Wine or prefix can be given in the environment: the 32-bit
# build's program (scripts/windows.sh), an installed program (the installer
# checks): MARROW_E2E_WINE, MARROW_E2E_PROGRAM, MARROW_E2E_WINEPREFIX. A
# program given so must exist.
set -u
driver=$1 wine=${MARROW_E2E_WINE:-$2} program=${MARROW_E2E_PROGRAM:-$3}
if [ ! -f "$program" ]; then
  if [ -n "${MARROW_E2E_PROGRAM:-}" ]; then
    echo "no program at $program"
    exit 1
  fi
  echo "no Windows build at $program: skipped"
  exit 77
fi
# The Windows build's own Wine prefix, with its Wine server kept for the run.
export WINEPREFIX
WINEPREFIX=${MARROW_E2E_WINEPREFIX:-$(cd "$(dirname "$program")/.." && pwd)/wineprefix}
export WINEDEBUG=-all
exec xvfb-run -a -s "-screen 0 800x600x24" bash -c \
  'wineserver -p; "$@"; status=$?; wineserver -k; exit $status' -- \
  "$driver" -- "$wine" "$program"
