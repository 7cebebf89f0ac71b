#!/usr/bin/env bash
# The process's ends as a session sees them, in a real X server: SIGTERM and
# SIGINT close the window and the program ends with 0; a start that fails shows
# its box and ends with 2. Usage: signals_and_failures.sh <marrow> <marrow with a broken definition>
set -u
program=$1
broken=$2
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# window <title>: the id of the first visible window with that title.
window() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }

for signal in TERM INT; do
  "$program" 2>/dev/null &
  pid=$!
  [ -n "$(window Form1)" ] || fail "SIG$signal: Form1 did not appear"
  kill -s "$signal" "$pid"
  timeout 10 tail --pid="$pid" -f /dev/null || fail "SIG$signal: the program did not end"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] && echo "ok SIG$signal: the window closed, exit status 0" ||
    fail "SIG$signal: exit status $status, expected 0"
done

"$broken" 2>/dev/null &
pid=$!
box=$(window marrow_broken_start)
[ -n "$box" ] || fail "no error box appeared for the broken definition"
name=$(xdotool getwindowname "$box" 2>/dev/null)
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key --window "$box" Return
timeout 10 tail --pid="$pid" -f /dev/null || fail "the failed start did not end"
wait "$pid"
status=$?
[ "$status" -eq 2 ] && echo "ok failed start: box '$name' shown, exit status 2" ||
  fail "failed start: exit status $status, expected 2"

[ "$failures" -eq 0 ]
