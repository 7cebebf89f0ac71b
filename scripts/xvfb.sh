#!/usr/bin/env bash
# Runs a command in a virtual X server of its own, as xvfb-run does, and ends
# with the command's exit status.
# Usage: xvfb.sh [-s "<Xvfb arguments>"] <command> [<argument>...]
#
# Unlike `xvfb-run -a`, the display's number is chosen by the server itself
# (-displayfd): it takes the first number whose lock and sockets it can have,
# and says which once it accepts clients. xvfb-run -a guesses a number from
# the lock files in /tmp, which another process's server (one in another
# mount namespace among them) does not always have there. And the server is
# waited for at the end, not only signalled, so that nothing started next
# meets one that is still going away.
set -euo pipefail

server_args=(-screen 0 800x600x24)
if [ "${1:-}" = -s ]; then
  read -r -a server_args <<<"$2"
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: xvfb.sh [-s \"<Xvfb arguments>\"] <command> [<argument>...]" >&2
  exit 2
fi
command -v Xvfb >/dev/null || { echo "xvfb.sh: Xvfb is not installed" >&2; exit 3; }

work=$(mktemp -d -t marrow-xvfb.XXXXXX)
server=
end_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap end_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads every cookie of its authority file whatever display the
# entry names; the clients look for their display's. The number is known only
# once the server runs, so the server's entry names none in particular.
cookie=$(mcookie)
export XAUTHORITY=$work/Xauthority
xauth -q -f "$XAUTHORITY" add :0 . "$cookie" 2>/dev/null
mkfifo "$work/display"
Xvfb -displayfd 3 "${server_args[@]}" -nolisten tcp -auth "$XAUTHORITY" \
  3>"$work/display" </dev/null >"$work/server.log" 2>&1 &
server=$!
number=
read -r number <"$work/display" || true
if [ -z "$number" ]; then
  wait "$server" 2>/dev/null || true
  server=
  echo "xvfb.sh: Xvfb did not start:" >&2
  cat "$work/server.log" >&2
  exit 3
fi
xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
export DISPLAY=:$number

status=0
"$@" || status=$?
exit "$status"
