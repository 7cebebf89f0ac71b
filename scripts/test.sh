#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: in a normal build,
# in one with AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz target
# (clang, libFuzzer) for a bounded number of inputs, the browser build (web),
# each a CMake preset; and the Windows builds (scripts/windows.sh). Ends with one line that counts the
# tests of all runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
passed=0
# run_suite <preset> <targets...>
run_suite() {
  local preset=$1
  shift
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target "$@"
  local log
  log=$(mktemp)
  # The session against the Windows program runs after its build, below.
  ctest --preset "$preset" -j "$jobs" -E '^end_to_end_windows$' | tee "$log"
  local total
  total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
  rm -f "$log"
  passed=$((passed + total))
}

run_suite default all
run_suite sanitize all
CC=clang CXX=clang++ run_suite fuzz conversion_fuzzer definition_fuzzer
# The browser: the program and the tests compiled to WebAssembly; the units
# under Node.js, the form, the session, the load and axe-core in Chromium;
# then the site's ZIP.
run_suite web all
(cd build-web && cpack >/dev/null)
ls -l build-web/Marrow-*-web.zip

windows_log=$(mktemp)
bash scripts/windows.sh | tee "$windows_log"
passed=$((passed + $(sed -n 's/^windows: \([0-9]*\) passed, 0 failed$/\1/p' "$windows_log")))
rm -f "$windows_log"

# Reached only when every run passed: a failing ctest ends the script above.
echo "ctest: $passed passed, 0 failed"
