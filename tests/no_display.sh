#!/usr/bin/env bash
# Started where no display is reachable, the program says so in one line, names
# xvfb-run, and fails; it does not abort with a core dump.
set -u
program=$1
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1 >/dev/null)
status=$?
fail() { printf 'no_display: %s\n--- output:\n%s\n' "$1" "$output" >&2; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$(printf '%s\n' "$output" | grep -c .)" -eq 1 ] || fail "expected exactly one line"
grep -q 'no display is reachable' <<<"$output" || fail "the line does not say what is wrong"
grep -q 'xvfb-run -a' <<<"$output" || fail "the line does not say how to use xvfb-run"
