#!/usr/bin/env bash
# The Windows builds, cross-compiled with MinGW-w64 (CMake presets windows-x64
# and windows-x86): the 64-bit one is built and its tests run under Wine in
# Xvfb, then the end-to-end session runs against its program; the 32-bit one is
# built and linked only (a kernel without 32-bit support cannot run it). Each
# ends with an NSIS installer and a ZIP in build-windows-x64/ and
# build-windows-x86/. Prints the number of tests that passed as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

echo "== windows-x64"
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$jobs"
# One Wine prefix for the build and one Wine server kept for the whole run:
# each process start then costs a fraction of a second instead of seconds.
# Wine's own services are started first, away from the tests' output: started
# by a test, they would hold its output open, and ctest would wait for them.
export WINEPREFIX=$PWD/build-windows-x64/wineprefix WINEDEBUG=-all
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
# Xvfb has no window manager: Wine would wait two seconds for one whenever a
# window is hidden or destroyed, unless its windows are its own (unmanaged).
# So for the tests' own windows; the session below sees the program as a
# user's window manager would, managed.
xvfb-run -a -s "-screen 0 800x600x24" bash -c \
  'key="HKCU\\Software\\Wine\\X11 Driver";
   wineserver -p; "$1" wineboot </dev/null >/dev/null 2>&1;
   "$1" reg add "$key" /v Managed /d N /f >/dev/null 2>&1;
   ctest --preset windows-x64 -j "$0"; status=$?;
   "$1" reg delete "$key" /v Managed /f >/dev/null 2>&1;
   wineserver -k; exit $status' \
  "$jobs" "$wine" | tee "$log"
passed=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
(cd build-windows-x64 && cpack >/dev/null)

# The Linux build's end-to-end driver, against the Windows program.
echo "== end to end under Wine"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target e2e_tests close_window
ctest --preset default -R '^end_to_end_windows$' | tee "$log"
passed=$((passed + $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")))

echo "== windows-x86 (built, not run)"
cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86 -j "$jobs"
(cd build-windows-x86 && cpack >/dev/null)

ls -l build-windows-x64/shell/marrow.exe build-windows-x86/shell/marrow.exe \
  build-windows-x64/Marrow-* build-windows-x86/Marrow-*
echo "windows: $passed passed, 0 failed"
