#!/bin/bash
# The program built on the null toolkit, from its start to its end, without a
# display: with nobody to make input its form closes, and it ends with exit
# code 0 and nothing on its outputs; a start that fails ends with 2, and the
# box's text, which nobody can read, goes to the standard error.
# Usage: program_ends.sh <marrow> <marrow_broken_start>
set -u
failed=0

output=$("$1" 2>&1)
code=$?
if [ "$code" -ne 0 ] || [ -n "$output" ]; then
  echo "marrow: exit code $code (expected 0), output: '$output'"
  failed=1
fi

output=$("$2" 2>&1)
code=$?
case "$output" in
  "Form definition TFORM1: "*) ;;
  *) echo "marrow_broken_start: output '$output' does not name the broken definition"; failed=1 ;;
esac
if [ "$code" -ne 2 ]; then
  echo "marrow_broken_start: exit code $code (expected 2)"
  failed=1
fi
exit $failed
