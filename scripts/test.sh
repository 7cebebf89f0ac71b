#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in a normal
# build and in one with AddressSanitizer and UndefinedBehaviorSanitizer; then
# runs the fuzz target (clang, libFuzzer) for a bounded number of inputs.
# Ends with one line that counts the tests of all three runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
passed=0
# run_suite <build directory> <target> [cmake options...]
run_suite() {
  local dir=$1 target=$2
  shift 2
  echo "== $dir"
  cmake -S . -B "$dir" -G Ninja -DMARROW_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$target"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" | tee "$dir/ctest.log"
  local total
  total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log")
  passed=$((passed + total))
}

run_suite build all
run_suite build-sanitize all -DMARROW_SANITIZE=ON
CC=clang CXX=clang++ run_suite build-fuzz conversion_fuzzer -DMARROW_FUZZ=ON

# Reached only when every run passed: a failing ctest ends the script above.
echo "ctest: $passed passed, 0 failed"
