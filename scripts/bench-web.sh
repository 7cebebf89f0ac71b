#!/usr/bin/env bash
# The browser benchmarks (bench/web/bench.mjs): the site of the web preset,
# with WebAssembly's exceptions, and the same site built with Emscripten's
# JavaScript-based exceptions (build-web-jseh/), each against the plain page
# bench/web/floor.html, in one headless Chromium. Prints the figures as JSON;
# docs/performance.md has them as a table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web --target marrow_site >/dev/null
cmake -S . -B build-web-jseh --preset web -DBUILD_TESTING=OFF -DMARROW_WASM_EXCEPTIONS=OFF >/dev/null
cmake --build build-web-jseh --target marrow_site >/dev/null
exec node bench/web/bench.mjs build-web/site build-web-jseh/site
