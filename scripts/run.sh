#!/usr/bin/env bash
# Installs what is missing, builds Marrow and starts it.
# Usage: scripts/run.sh [--headless] [program arguments...]
#        scripts/run.sh --web
#   --headless  start it in a virtual X server (scripts/xvfb.sh), for a machine
#               without a display
#   --web       build the site (build-web/site) and serve it on
#               http://127.0.0.1:8080/ until Ctrl+C (scripts/serve.mjs:
#               compressed copies, validators)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ "${1:-}" = --web ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web --target marrow_site
  exec node scripts/serve.mjs build-web/site 8080
fi
cmake --preset default >/dev/null
cmake --build --preset default --target marrow
if [ "${1:-}" = --headless ]; then
  shift
  exec scripts/xvfb.sh ./build/shell/marrow "$@"
fi
exec ./build/shell/marrow "$@"
