#!/usr/bin/env bash
# The Windows builds, cross-compiled with MinGW-w64 (CMake presets windows-x64
# and windows-x86), each tested under Wine by CTest in Xvfb, which does the
# rest (tests/win32/): the build's Wine prefix and server, set up and torn down
# as fixtures; its NSIS installer made by cpack, installed, checked, run and
# uninstalled (test presets windows-x64-installer, windows-x86-installer); its
# tests, a start without a display, and the end-to-end session against its
# program (windows-x64, windows-x86). Then, for the 64-bit build, the click
# benchmark (windows-x64-bench). The 64-bit programs run under Wine's 64-bit
# loader; the 32-bit ones, the installers among them, under its 32-bit loader
# in qemu's user-mode emulation (scripts/wine32.sh), since this kernel cannot
# start 32-bit Linux programs. Each build ends with an NSIS installer and a ZIP
# in its build directory. Prints the number of tests that passed as its last
# line.
set -euo pipefail
cd "$(dirname "$0")/.."
# The kernel's handler below is the machine's, not this tree's: one Windows
# run at a time on a machine (another clone's waits here), so that one run's
# removing it cannot pull it from under another's 32-bit programs.
# Held by flock alone (-o): no process this run leaves behind holds it.
if [ -z "${MARROW_WINDOWS_LOCK:-}" ]; then
  export MARROW_WINDOWS_LOCK=${TMPDIR:-/tmp}/marrow-windows.lock
  flock -n "$MARROW_WINDOWS_LOCK" true ||
    echo "waiting for another clone's Windows run on this machine to end"
  exec flock -o "$MARROW_WINDOWS_LOCK" bash scripts/windows.sh "$@"
fi

bash scripts/install-deps.sh

jobs=$(nproc)
started=$SECONDS

# The tests' fixtures have the kernel hand 32-bit programs to qemu-i386 while
# they need it (tests/win32/), and remove the handler again. One left by a run
# that was stopped is removed first, and at the end, so that every run starts
# as a fresh machine does, with none.
. scripts/i386_handler.sh
stop_handing_i386
report=$(mktemp)
bench_log=$(mktemp)
bench=
# At the end, also when a test failed: the click benchmark beside the 32-bit
# build stopped (its process group: its X server, CTest and the test in it).
end_run() {
  if [ -n "$bench" ]; then
    kill -TERM -- "-$bench" 2>/dev/null || true
    wait "$bench" 2>/dev/null || true
  fi
  rm -f "$report" "$bench_log"
  stop_handing_i386
}
trap end_run EXIT
# Stopped (scripts/test.sh stops it when a stage beside it fails): the
# handler removed all the same.
trap 'exit 143' TERM
trap 'exit 130' INT

# The sessions against the Windows programs are the Linux build's test
# end_to_end_windows: its driver first.
echo "== the end-to-end driver (preset default)"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target e2e_tests close_window

# counts <preset> <JUnit report>: "<passed> <failed> <skipped> <steps>" of the
# preset's ctest run, as its report has them; the fixtures' set-up and
# tear-down steps, which CTest runs as tests, counted apart.
counts() {
  python3 - "$2" <(ctest --preset "$1" --show-only=json-v1) <<'EOF'
import json, sys
import xml.etree.ElementTree as ET
steps = {test["name"] for test in json.load(open(sys.argv[2]))["tests"]
         if any(p["name"] in ("FIXTURES_SETUP", "FIXTURES_CLEANUP")
                for p in test.get("properties", []))}
passed = failed = skipped = done = 0
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.get("name") in steps:
        done += 1
    elif case.get("status") == "run":
        passed += 1
    elif case.get("status") == "notrun":
        skipped += 1
    else:
        failed += 1
print(passed, failed, skipped, done)
EOF
}

passed=0
# run_tests <test preset>: its tests in one Xvfb, counted; a failed test ends
# the script.
run_tests() {
  local tests failed skipped steps
  scripts/xvfb.sh -s "-screen 0 800x600x24" ctest --preset "$1" -j "$jobs" --output-junit "$report"
  read -r tests failed skipped steps < <(counts "$1" "$report")
  echo "$1: $tests passed, $failed failed, $skipped skipped; $steps set-up and tear-down steps"
  passed=$((passed + tests))
}

# time_line <part> <seconds>: a part's time, as scripts/test.sh reads it; also
# for the benchmark's shell below.
time_line() { printf 'time: %-13s %5d s\n' "$1" "$2"; }
export -f time_line

# test_build <preset>: builds, then runs its tests, the installer's first.
test_build() {
  local started=$SECONDS
  echo "== $1"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  run_tests "$1-installer"
  run_tests "$1"
  time_line "$1" $((SECONDS - started))
}

test_build windows-x64
# The click benchmark against the plain Win32 floor, 64-bit, in a session of
# its own (its own X server, and the 64-bit build's Wine server, which the
# 32-bit build's tests do not share): figures only, no goal asserted, each a
# ratio of two subjects measured in turn, so it runs beside the 32-bit build.
# Each figure in docs/performance.md comes from the same command.
setsid bash -c '
  status=0
  scripts/xvfb.sh -s "-screen 0 1280x1024x24" ctest --preset windows-x64-bench || status=$?
  time_line windows-bench "$SECONDS"
  exit "$status"' >"$bench_log" 2>&1 &
bench=$!
test_build windows-x86
bench_status=0
wait "$bench" || bench_status=$?
bench=
echo "== click benchmark under Wine, against the plain Win32 floor (beside windows-x86)"
cat "$bench_log"
[ "$bench_status" -eq 0 ] || { echo "the click benchmark failed (exit code $bench_status)"; exit 1; }

echo "windows: $((SECONDS - started)) s"
echo "windows: $passed passed, 0 failed"
