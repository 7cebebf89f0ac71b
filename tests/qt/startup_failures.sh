#!/usr/bin/env bash
# A start that fails where the toolkit cannot reach a display or lacks its
# platform plugin: the toolkit's own lines are kept, one last line says what is
# wrong and what to do, and the exit status is 1. Usage: startup_failures.sh <program>
set -u
program=$1
failures=0
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

# expect <case> <toolkit line> <advice> -- <command...>
expect() {
  local name=$1 toolkit=$2 advice=$3
  shift 4
  local output status
  output=$("$@" 2>&1 >/dev/null)
  status=$?
  local last
  last=$(printf '%s\n' "$output" | tail -n 1)
  local why=
  [ "$status" -eq 1 ] || why="exit status $status, expected 1"
  grep -qF -- "$toolkit" <<<"$output" || why="${why:+$why; }the toolkit's line '$toolkit' is missing"
  grep -qF -- "$advice" <<<"$last" || why="${why:+$why; }the last line does not say '$advice'"
  if [ -n "$why" ]; then
    printf 'FAILED %s: %s\n--- output:\n%s\n---\n' "$name" "$why" "$output" >&2
    failures=$((failures + 1))
  else
    printf 'ok %s: %s\n' "$name" "$last"
  fi
}

clean=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)

expect "no display" "could not connect to display" \
  "no display is reachable (DISPLAY=unset); to run it without one, start it as: xvfb-run -a" -- \
  "${clean[@]}" "$program"

# A live X server that refuses clients without its cookie.
display=:$((RANDOM % 1000 + 3000))
printf 'add %s . %s\n' "$display" "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" |
  xauth -q -f "$work/cookie" >/dev/null 2>&1
Xvfb "$display" -auth "$work/cookie" -nolisten tcp >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

expect "a display that refuses" "could not connect to display" \
  "no display is reachable (DISPLAY=$display)" -- \
  "${clean[@]}" DISPLAY="$display" XAUTHORITY="$work/none" "$program"

expect "a platform plugin that is not there" 'Could not find the Qt platform plugin "bogus"' \
  'the Qt platform plugin "bogus" is not installed' -- \
  "${clean[@]}" DISPLAY="$display" XAUTHORITY="$work/cookie" QT_QPA_PLATFORM=bogus "$program"

[ "$failures" -eq 0 ]
