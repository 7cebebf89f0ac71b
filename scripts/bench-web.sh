#!/usr/bin/env bash
# The browser benchmarks (bench/web/bench.mjs): the site of the web preset,
# with WebAssembly's exceptions, and the same site built with Emscripten's
# JavaScript-based exceptions (build-web-jseh/), each against the plain page
# bench/web/floor.html, in one headless Chromium; then 10,000 queued clicks of
# the site against the same site built with MARROW_LINE_SITES off
# (build-web-nosites/: the layer's sites' twin, no memo line keeps its
# site), in pairs (bench/web/sites_bench.mjs). Prints the figures as JSON;
# docs/performance.md has them as a table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web --target marrow_site >/dev/null
cmake -S . -B build-web-jseh --preset web -DBUILD_TESTING=OFF -DMARROW_WASM_EXCEPTIONS=OFF >/dev/null
cmake --build build-web-jseh --target marrow_site >/dev/null
cmake -S . -B build-web-nosites --preset web -DBUILD_TESTING=OFF \
      -DMARROW_LINE_SITES=OFF >/dev/null
cmake --build build-web-nosites --target marrow_site >/dev/null
node bench/web/bench.mjs build-web/site build-web-jseh/site
exec node bench/web/sites_bench.mjs build-web/site build-web-nosites/site "${MARROW_BENCH_PAIRS:-9}"
