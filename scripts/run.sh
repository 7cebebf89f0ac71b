#!/usr/bin/env bash
# Installs what is missing, builds Marrow and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target marrow
exec ./build/shell/marrow "$@"
