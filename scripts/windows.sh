#!/usr/bin/env bash
# The Windows builds, cross-compiled with MinGW-w64 (CMake presets windows-x64
# and windows-x86), each tested under Wine in Xvfb: its tests, then the
# end-to-end session against its program, then its NSIS installer installed,
# checked, run and uninstalled (tests/install/check_windows_installer.sh). The
# 64-bit programs run under Wine's 64-bit loader; the 32-bit ones, the
# installers among them, under its 32-bit loader in qemu's user-mode emulation
# (scripts/wine32.sh), since this kernel cannot start 32-bit Linux programs.
# Each build ends with an NSIS installer and a ZIP in build-windows-x64/ and
# build-windows-x86/. Prints the number of tests that passed as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
log=$(mktemp)
passed=0
started=$SECONDS
# Once wine32 is installed, /usr/bin/wine wants the 32-bit loader: the 64-bit
# one is called by its own name.
wine64=/usr/lib/wine/wine64
wine32=$PWD/scripts/wine32.sh
export WINEDEBUG=-all
# No menu entries or file associations on the host's desktop from the prefixes.
export WINEDLLOVERRIDES=winemenubuilder.exe=d

# While a prefix is made and while the installers run, the kernel hands 32-bit
# programs to qemu-i386 (binfmt_misc, flag F: the emulator is opened now, so
# it serves inside any mount namespace). Removed again at the end.
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
binfmt=/proc/sys/fs/binfmt_misc
handler=$binfmt/marrow-i386
i386_elf='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
hand_i386_to_qemu() {
  [ -e "$binfmt/register" ] || "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
  [ -e "$handler" ] && return
  printf '%s' ":marrow-i386:M::$i386_elf:$i386_mask:$(command -v qemu-i386):F" |
    "${sudo[@]}" tee "$binfmt/register" >/dev/null
}
stop_handing_i386() {
  if [ -e "$handler" ]; then echo -1 | "${sudo[@]}" tee "$handler" >/dev/null; fi
}
trap 'rm -f "$log"; stop_handing_i386' EXIT

# passed_in <log>: what a ctest run counted, once all its tests passed.
passed_in() { sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$1"; }

# make_prefix <build directory> <win64|win32>: the build's Wine prefix, made
# once. A 64-bit one gets its 32-bit half too (the installers need it).
make_prefix() {
  local prefix=$PWD/$1/wineprefix arch=$2
  [ -f "$prefix/.marrow-made" ] && return
  echo "making the Wine prefix $prefix ($arch)"
  rm -rf "$prefix"
  mkdir -p "$prefix"
  hand_i386_to_qemu
  local loader=$wine64
  [ "$arch" = win32 ] && loader=$wine32
  WINEPREFIX=$prefix WINEARCH=$arch xvfb-run -a -s "-screen 0 800x600x24" bash -c \
    '"$0" wineboot </dev/null >/dev/null 2>&1; wineserver -w' "$loader"
  stop_handing_i386
  touch "$prefix/.marrow-made"
}

# test_build <preset> <win64|win32> <wine> <Managed>: builds, makes its
# prefix, runs its tests in one Wine server kept for the whole run (each
# process start then costs a fraction of a second instead of seconds),
# packages.
test_build() {
  local preset=$1 arch=$2 wine=$3 managed=$4 build=build-$1
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  make_prefix "$build" "$arch"
  # Wine's own services are started first, away from the tests' output:
  # started by a test, they would hold its output open, and ctest would wait
  # for them. Xvfb has no window manager: Wine would wait two seconds for one
  # whenever a window is hidden or destroyed, unless its windows are its own
  # (unmanaged, <Managed> N). So for the 64-bit tests' own windows; the
  # sessions below see the program as a user's window manager would, managed.
  # Under the emulator, unmanaged windows do not always get the focus in time
  # for the keyboard's tests: the 32-bit tests keep theirs managed (Y).
  WINEPREFIX=$PWD/$build/wineprefix xvfb-run -a -s "-screen 0 800x600x24" bash -c \
    'key="HKCU\\Software\\Wine\\X11 Driver";
     wineserver -p; "$1" wineboot </dev/null >/dev/null 2>&1;
     "$1" reg add "$key" /v Managed /d "$3" /f >/dev/null 2>&1;
     ctest --preset "$2" -j "$0"; status=$?;
     "$1" reg delete "$key" /v Managed /f >/dev/null 2>&1;
     wineserver -k; exit $status' \
    "$jobs" "$wine" "$preset" "$managed" | tee "$log"
  passed=$((passed + $(passed_in "$log")))
  # A start whose error box cannot be shown: no display, and no Wine server
  # that has one.
  WINEPREFIX=$PWD/$build/wineprefix bash tests/win32/start_without_display.sh "$wine" \
    "$build/shell/marrow.exe"
  passed=$((passed + 1))
  (cd "$build" && cpack >/dev/null)
}

test_build windows-x64 win64 "$wine64" N

# The click benchmark against the plain Win32 floor (bench/win32), 64-bit, in
# a session of its own: figures only, no goal asserted. Each figure in
# docs/performance.md comes from the same command.
echo "== click benchmark under Wine, against the plain Win32 floor"
bench=build-windows-x64/bench/win32/win32_click_bench.exe
WINEPREFIX=$PWD/build-windows-x64/wineprefix xvfb-run -a -s "-screen 0 1280x1024x24" bash -c \
  'wineserver -p; "$0" wineboot </dev/null >/dev/null 2>&1;
   "$0" "$1" time 1 9 10 && "$0" "$1" time 25000 5 5 &&
   "$0" "$1" memory marrow 25000 && "$0" "$1" memory floor 25000; status=$?;
   wineserver -k; exit $status' "$wine64" "$bench" | tee build-windows-x64/bench-results.txt
test_build windows-x86 win32 "$wine32" Y

# The Linux build's end-to-end driver, against each Windows program.
echo "== end to end under Wine"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target e2e_tests close_window
MARROW_E2E_PROGRAM=$PWD/build-windows-x64/shell/marrow.exe \
  ctest --preset default -R '^end_to_end_windows$' | tee "$log"
passed=$((passed + $(passed_in "$log")))
echo "== end to end under Wine, 32-bit"
MARROW_E2E_WINE=$wine32 MARROW_E2E_PROGRAM=$PWD/build-windows-x86/shell/marrow.exe \
  ctest --preset default -R '^end_to_end_windows$' | tee "$log"
passed=$((passed + $(passed_in "$log")))

# The installers, 32-bit programs both: the uninstaller starts a copy of itself.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows-x64/CMakeCache.txt)
check_installer() { # check_installer <build directory> <win64|win32> <wine>
  xvfb-run -a -s "-screen 0 800x600x24" bash tests/install/check_windows_installer.sh \
    "$1/Marrow-$version-$2.exe" "$1/wineprefix" "$3" build | tee "$log"
  grep -q '^installer .*: passed$' "$log"
  passed=$((passed + 1))
}
hand_i386_to_qemu
check_installer build-windows-x64 win64 "$wine64"
check_installer build-windows-x86 win32 "$wine32"
stop_handing_i386

ls -l build-windows-x64/shell/marrow.exe build-windows-x86/shell/marrow.exe \
  build-windows-x64/Marrow-* build-windows-x86/Marrow-*
echo "windows: $((SECONDS - started)) s"
echo "windows: $passed passed, 0 failed"
