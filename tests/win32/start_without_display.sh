#!/usr/bin/env bash
# A start whose error box cannot be shown (no display): the program ends with
# exit code 2 and says on its standard error what failed and why.
# Usage: start_without_display.sh <wine> <marrow.exe>, with no Wine server of
# the prefix running (one that has a display would lend it).
set -u
wine=$1 program=$2
output=$(mktemp)
# The server this start brings up has no display: ended with the test, so that
# it lends none of its processes to the next test's programs.
trap 'rm -f "$output"; bash "$(dirname "$0")/wine.sh" "$wine" stop' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$wine" "$program" 2>"$output" >/dev/null </dev/null
status=$?
# Wine's own complaints about the missing display aside.
error=$(grep -v '^[0-9a-f]*:\(err\|fixme\|warn\):' "$output")
if [ "$status" -ne 2 ]; then
  echo "exit code $status, not 2"
  exit 1
fi
# What failed, and why in the system's words, with the error's code.
if ! grep -qx "marrow: The form's window cannot be made: .* (error [0-9]*)" <<<"$error"; then
  echo "the reason is not on standard error: $error"
  exit 1
fi
echo "exit code 2, and on standard error: $error"
