#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in a normal
# build and in one with AddressSanitizer and UndefinedBehaviorSanitizer; then
# runs the fuzz targets (clang, libFuzzer) for a bounded number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  echo "== $dir"
  cmake -S . -B "$dir" -G Ninja -DMARROW_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite build
run_suite build-sanitize -DMARROW_SANITIZE=ON

echo "== build-fuzz"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DMARROW_WERROR=ON -DMARROW_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target conversion_fuzzer
ctest --test-dir build-fuzz --output-on-failure
