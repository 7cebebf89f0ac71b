#!/usr/bin/env bash
# The end-to-end session against a Windows program under Wine, in its own
# Xvfb. Usage: windows.sh <e2e driver> <wine>
# The program is given in the environment: MARROW_E2E_PROGRAM (a Windows
# build's, by its end_to_end test; an installed one, by the installer checks),
# and may come with MARROW_E2E_WINE and MARROW_E2E_WINEPREFIX. Skipped (77)
# when none is given; a program given must exist.
set -u
driver=$1 wine=${MARROW_E2E_WINE:-$2} program=${MARROW_E2E_PROGRAM:-}
if [ -z "$program" ]; then
  echo "no Windows program given (MARROW_E2E_PROGRAM): skipped"
  exit 77
fi
if [ ! -f "$program" ]; then
  echo "no program at $program"
  exit 1
fi
# The Windows build's own Wine prefix, with a Wine server of this display's
# kept for the session, started as the Windows tests' fixture starts theirs
# (tests/win32/wine.sh): a server still running in the prefix ended first (one
# started without a display would lend the program its display-less desktop,
# and the window would never show), and Wine's own services started before
# the session's clock runs (started by the program, in a prefix made moments
# before, they took most of its minute).
export WINEPREFIX
WINEPREFIX=${MARROW_E2E_WINEPREFIX:-$(cd "$(dirname "$program")/.." && pwd)/wineprefix}
export WINEDEBUG=-all
wine_steps=$(cd "$(dirname "$0")/../../win32" && pwd)/wine.sh
exec bash "$(dirname "$0")/../../../scripts/xvfb.sh" -s "-screen 0 800x600x24" bash -c \
  'bash "$0" "$3" start || exit 1; "$@"; status=$?; bash "$0" "$3" stop; exit $status' \
  "$wine_steps" "$driver" -- "$wine" "$program"
