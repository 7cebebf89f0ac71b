#!/usr/bin/env bash
# Installs what is missing, builds Marrow and starts it.
# Usage: scripts/run.sh [--headless] [program arguments...]
#   --headless  start it in a virtual X server (xvfb-run), for a machine
#               without a display
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target marrow
if [ "${1:-}" = --headless ]; then
  shift
  exec xvfb-run -a ./build/shell/marrow "$@"
fi
exec ./build/shell/marrow "$@"
