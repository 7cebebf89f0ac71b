#!/usr/bin/env bash
# The Windows builds, cross-compiled with MinGW-w64: the 64-bit one is built and
# its tests run under Wine in Xvfb, then the end-to-end session runs against
# its program; the 32-bit one is built and linked only (a kernel without 32-bit
# support cannot run it). Each ends with an NSIS installer and a ZIP in
# build-win64/ and build-win32/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
# configure <build directory> <tool chain>
configure() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$2.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DMARROW_WERROR=ON >/dev/null
}

echo "== build-win64"
configure build-win64 x86_64-w64-mingw32
cmake --build build-win64 -j "$jobs"
# One Wine prefix for the build and one Wine server kept for the whole run:
# each process start then costs a fraction of a second instead of seconds.
export WINEPREFIX=$PWD/build-win64/wineprefix WINEDEBUG=-all
xvfb-run -a -s "-screen 0 800x600x24" bash -c \
  'wineserver -p; ctest --test-dir build-win64 --output-on-failure -j "$0"; status=$?; wineserver -k; exit $status' \
  "$jobs"
(cd build-win64 && cpack)

# The Linux build's end-to-end driver, against the Windows program.
echo "== end to end under Wine"
cmake -S . -B build -G Ninja -DMARROW_WERROR=ON >/dev/null
cmake --build build -j "$jobs" --target e2e_tests close_window
ctest --test-dir build -R '^end_to_end_windows$' --output-on-failure

echo "== build-win32"
configure build-win32 i686-w64-mingw32
cmake --build build-win32 -j "$jobs"
(cd build-win32 && cpack)

ls -l build-win64/shell/marrow.exe build-win32/shell/marrow.exe build-win64/Marrow-* build-win32/Marrow-*
