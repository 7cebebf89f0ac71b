#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: on the null
# backend (the layer's reference, no display), then its memo's sites in a
# build folder outside the tree and under a parent project, in a normal build,
# in one with AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz target
# (clang, libFuzzer) for a bounded number of inputs, the browser build (web),
# each a CMake preset; and the Windows builds (scripts/windows.sh), which run
# beside the stages after the normal build. Ends with
# each stage's time, one line a stage, and one line that counts the tests of
# all runs.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage's time, printed at the end.
times=()
stage_started=$SECONDS
# stage_line <name> <seconds>: a line of the times.
stage_line() { printf '%-13s %5d s' "$1" "$2"; }
# stage_done <name>: the time since the previous stage ended.
stage_done() {
  times+=("$(stage_line "$1" $((SECONDS - stage_started)))")
  stage_started=$SECONDS
}

bash scripts/install-deps.sh
stage_done install-deps

jobs=$(nproc)
passed=0
# ctest_counted <ctest options...>: ctest, its passed tests added to the count.
ctest_counted() {
  local log
  log=$(mktemp)
  ctest "$@" | tee "$log"
  local total
  total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
  rm -f "$log"
  passed=$((passed + total))
}
# run_suite <preset> <targets...>
run_suite() {
  local preset=$1
  shift
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target "$@"
  # The session against the Windows program runs after its build, below.
  ctest_counted --preset "$preset" -j "$jobs" -E '^end_to_end_windows$'
  stage_done "$preset"
}

# The fast lane first: the shared form suite on the null backend, in seconds,
# with no display, Wine or browser.
run_suite null all

# The memo's sites where packagers and users build: the null backend in a
# build folder outside the tree whose path has a blank (Ninja), and as a part
# of another project, added by add_subdirectory (tests/parent/, Makefiles);
# each build's cases of the sites, their tooltips' text, their traces and
# what the compilers' data says of the lesson (lesson_*).
# Quick, as the compiler cache has every object.
elsewhere=$(mktemp -d)
# sites_elsewhere <source> <build> <folder of its tests> <configure options...>
sites_elsewhere() {
  local source=$1 build=$2 tests=$3
  shift 3
  echo "== sites in $build"
  cmake -S "$source" -B "$build" -DMARROW_BACKEND=null -DMARROW_WERROR=ON "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
  ctest_counted --test-dir "$tests" -j "$jobs" -R 'Site|Traced|lesson_' --output-on-failure
}
sites_elsewhere . "$elsewhere/build with blank/null" "$elsewhere/build with blank/null" -G Ninja
sites_elsewhere tests/parent "$elsewhere/parent build" "$elsewhere/parent build/marrow" -G "Unix Makefiles"
rm -rf "$elsewhere"
stage_done elsewhere

run_suite default all

# The Windows builds beside the stages below, in a process group of their own:
# most of their time is spent waiting on Wine (a process's start, a hidden
# window), time the other stages' compilers and browsers can use. After the
# default build, whose end-to-end driver they share; their output is shown
# when they end. Stopped with this script if it fails first.
windows_log=$(mktemp)
windows_started=$SECONDS
setsid bash scripts/windows.sh >"$windows_log" 2>&1 &
windows=$!
stop_windows() {
  kill -0 "$windows" 2>/dev/null || return 0
  kill -TERM -- "-$windows" 2>/dev/null || true
  wait "$windows" 2>/dev/null || true
}
trap 'stop_windows; rm -f "$windows_log"' EXIT

run_suite sanitize all
CC=clang CXX=clang++ run_suite fuzz conversion_fuzzer definition_fuzzer
# The browser: the program and the tests compiled to WebAssembly; the units
# under Node.js, the form, the session, the load and axe-core in Chromium;
# then the site's ZIP.
run_suite web all
(cd build-web && cpack >/dev/null)
ls -l build-web/Marrow-*-web.zip
stage_done "web package"

echo "== windows (beside the stages above)"
windows_status=0
wait "$windows" || windows_status=$?
cat "$windows_log"
if [ "$windows_status" -ne 0 ]; then
  echo "scripts/windows.sh failed (exit code $windows_status)" >&2
  exit 1
fi
passed=$((passed + $(sed -n 's/^windows: \([0-9]*\) passed, 0 failed$/\1/p' "$windows_log")))
# The Windows stage's own parts, as scripts/windows.sh timed them; its time
# from its start, which overlaps the stages after default.
mapfile -t windows_times < <(sed -n 's/^time: //p' "$windows_log")
times+=("$(stage_line windows "$(sed -n 's/^windows: \([0-9]*\) s$/\1/p' "$windows_log")") (from $windows_started s on, beside the stages after default)")
times+=("${windows_times[@]/#/  }")
stage_done "windows wait"

times+=("$(stage_line total "$SECONDS")")
echo "== times"
printf '%s\n' "${times[@]}"

# Reached only when every run passed: a failing ctest ends the script above.
echo "ctest: $passed passed, 0 failed"
