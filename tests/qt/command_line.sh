#!/usr/bin/env bash
# --help and --version answer on standard output and exit 0, with no display
# at all; every other argument is ignored. Usage: command_line.sh <program>
set -u
program=$1
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
clean=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

output=$("${clean[@]}" "$program" --help 2>/dev/null)
status=$?
[ "$status" -eq 0 ] || fail "--help: exit status $status"
grep -q '^Usage: .* \[--help | --version\]$' <<<"$output" || fail "--help: no usage line: $output"
grep -q 'Exit status' <<<"$output" || fail "--help: the exit codes are not explained"

output=$("${clean[@]}" "$program" --version 2>/dev/null)
status=$?
[ "$status" -eq 0 ] || fail "--version: exit status $status"
[[ "$output" =~ ^marrow\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version: '$output'"

# Another argument is ignored: the program goes on to need a display.
"${clean[@]}" "$program" --frobnicate >/dev/null 2>&1
status=$?
[ "$status" -eq 1 ] || fail "an unknown argument: exit status $status, expected 1 (no display)"

[ "$failures" -eq 0 ] && echo "ok: --help, --version, other arguments ignored"
