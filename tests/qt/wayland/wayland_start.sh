#!/usr/bin/env bash
# Starts the program natively under Wayland, in Weston's headless backend: waits
# until its window Form1 is shown (the title it sets on its xdg_toplevel, in the
# protocol log), then asks it to end with SIGTERM and expects exit status 0
# within a few seconds. Usage: wayland_start.sh <marrow executable>
set -euo pipefail
program=$1
start_timeout=30 # seconds until the window is there; a busy machine is slow
stop_timeout=5   # seconds from SIGTERM to the end

# The compositor's socket lives in a private runtime directory (mode 0700).
runtime=$(mktemp -d)
weston_pid=
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill -KILL "$program_pid" 2>/dev/null || true
  if [ -n "$weston_pid" ]; then
    kill -TERM "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT
fail() {
  echo "wayland_start: $*" >&2
  # The program's protocol log once it runs, the compositor's before.
  local log=$runtime/program.log
  [ -s "$log" ] || log=$runtime/weston.log
  if [ -s "$log" ]; then
    echo "--- the last lines of $(basename "$log"):" >&2
    tail -n 15 "$log" >&2
  fi
  exit 1
}
# within <seconds> <condition...>: polls the condition every 0.1 s.
within() {
  local tenths=$(($1 * 10))
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
alive() { kill -0 "$1" 2>/dev/null; }

export XDG_RUNTIME_DIR=$runtime
socket=marrow-wayland-$$
command -v weston >/dev/null || fail "weston is not installed (Debian package weston)"
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
  --log="$runtime/weston.log" >/dev/null 2>&1 &
weston_pid=$!
socket_open() { [ -S "$runtime/$socket" ] || ! alive "$weston_pid"; }
if ! within 10 socket_open || ! alive "$weston_pid"; then
  fail "weston did not open its socket $socket"
fi

# No X display, so that the program cannot fall back to X11.
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=1 \
  "$program" >"$runtime/program.log" 2>&1 &
program_pid=$!
window_shown() {
  grep -qs 'xdg_toplevel@[0-9]*\.set_title("Form1")' "$runtime/program.log" || ! alive "$program_pid"
}
within "$start_timeout" window_shown || fail "no window titled Form1 within $start_timeout s"
if ! alive "$program_pid"; then
  status=0
  wait "$program_pid" || status=$?
  program_pid=
  fail "the program ended with status $status before its window Form1 appeared"
fi

kill -TERM "$program_pid"
ended() { ! alive "$program_pid"; }
within "$stop_timeout" ended || fail "the program was still running $stop_timeout s after SIGTERM"
status=0
wait "$program_pid" || status=$?
program_pid=
if [ "$status" -gt 128 ]; then
  fail "the window Form1 appeared, but SIGTERM killed the program (SIG$(kill -l $((status - 128)))," \
    "status $status): it does not handle SIGTERM by closing its window and exiting with status 0"
fi
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM, expected 0"
echo "wayland_start: the window Form1 appeared under Weston, and SIGTERM ended the program with status 0"
