#!/usr/bin/env bash
# The Wine that a build's tests share, set up and torn down by CTest fixtures
# (tests/win32/CMakeLists.txt), in the prefix that WINEPREFIX names.
# Usage: wine.sh <wine> <step> [value]
#   prefix <win64|win32>  makes the prefix, once: a 64-bit one gets its 32-bit
#                         half too (the installer is a 32-bit program)
#   start                 a Wine server kept until stop, with Wine's own services
#   managed <Y|N>         whether a window manager manages Wine's windows
#   managed-reset         that setting removed again: Wine's default (Y)
#   stop                  the server and every process of the prefix ended
#   i386-on               the kernel made to hand 32-bit programs to qemu-i386,
#                         unless it does already (marked as ours if not)
#   i386-off              that handler removed again, if i386-on registered it
set -euo pipefail
wine=$1 step=$2
key='HKCU\Software\Wine\X11 Driver'
fail() { echo "wine.sh $step: $*" >&2; exit 1; }
# Every Wine process here runs away from the test's output: one that kept it
# open (the server, a service) would keep CTest waiting for its end.
quietly() { "$@" </dev/null >/dev/null 2>&1; }
# Marks the handler as registered by i386-on, for i386-off.
ours=$WINEPREFIX.i386-handler-ours

case $step in
  prefix)
    if [ -f "$WINEPREFIX/.marrow-made" ]; then
      echo "$WINEPREFIX: made before"
      exit 0
    fi
    # Wine's 32-bit programs are started by the kernel, handed to qemu-i386
    # (the fixture i386_handler); without, the prefix is made half.
    . "$(dirname "$0")/../../scripts/i386_handler.sh"
    i386_handed_to_qemu || fail "the kernel does not hand 32-bit programs to qemu-i386 (binfmt_misc)"
    echo "making the Wine prefix $WINEPREFIX ($3)"
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    log=$WINEPREFIX.wineboot.log
    WINEARCH=$3 "$wine" wineboot </dev/null >"$log" 2>&1 || true
    quietly wineserver -w
    # A prefix is made when its DLLs are in, both halves' for win64 (its
    # registry comes first: a wineboot that stopped half-way leaves one).
    halves=(system32)
    [ "$3" = win32 ] || halves+=(syswow64)
    for half in "${halves[@]}"; do
      if [ ! -f "$WINEPREFIX/drive_c/windows/$half/kernel32.dll" ]; then
        echo "--- wineboot's output:" >&2
        tail -n 20 "$log" >&2
        fail "wineboot left the prefix without its DLLs (no windows/$half/kernel32.dll)"
      fi
    done
    touch "$WINEPREFIX/.marrow-made"
    ;;
  start)
    # Every window of the tests needs the display: one that does not answer
    # would fail them all later as a window that cannot be made (error 1400).
    [ -n "${DISPLAY:-}" ] || fail "no X display (DISPLAY is not set)"
    xdpyinfo >/dev/null 2>&1 || fail "the X display $DISPLAY does not answer"
    # A server left by an earlier run would lend its services another display.
    quietly wineserver -k || true
    quietly wineserver -w || true
    quietly wineserver -p || fail "no Wine server"
    # Its services started now, not by the first test.
    quietly "$wine" wineboot || fail "wineboot failed"
    ;;
  managed)
    quietly "$wine" reg add "$key" /v Managed /d "$3" /f || fail "reg add failed"
    ;;
  managed-reset)
    quietly "$wine" reg delete "$key" /v Managed /f || fail "reg delete failed"
    ;;
  stop)
    quietly wineserver -k || true
    quietly wineserver -w
    ;;
  i386-on)
    . "$(dirname "$0")/../../scripts/i386_handler.sh"
    rm -f "$ours"
    i386_handed_to_qemu && exit 0
    hand_i386_to_qemu || fail "the kernel cannot be made to hand 32-bit programs to qemu-i386"
    touch "$ours"
    ;;
  i386-off)
    . "$(dirname "$0")/../../scripts/i386_handler.sh"
    [ -f "$ours" ] || exit 0
    stop_handing_i386
    rm -f "$ours"
    ;;
  *) fail "no such step" ;;
esac
