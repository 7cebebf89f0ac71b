#!/usr/bin/env bash
# The memo's sites against the same program without them (sites_bench.cpp):
# <rounds> rounds, each running both, the order alternating; prints each run
# (seconds passed, seconds on the processor), the medians, the median of the
# rounds' ratios and their range, and keeps them in <results>.
# Usage: sites_bench.sh <wine> <sites_bench.exe> <sites_bench_floor.exe> <results> [clicks] [rounds]
# e.g., in Xvfb, with the tests' Wine prefix of the 64-bit build:
#   WINEPREFIX=$PWD/build-windows-x64/wineprefix WINEDEBUG=-all \
#   scripts/xvfb.sh bench/win32/sites_bench.sh /usr/lib/wine/wine64 \
#     build-windows-x64/bench/win32/win32_sites_bench{,_floor}.exe /tmp/sites.txt 10000 3
set -euo pipefail
wine=$1 sites=$2 floor=$3 results=$4 clicks=${5:-10000} rounds=${6:-3}
{
  for ((round = 0; round < rounds; round++)); do
    if ((round % 2 == 0)); then order="sites floor"; else order="floor sites"; fi
    for subject in $order; do
      if [ "$subject" = sites ]; then program=$sites; else program=$floor; fi
      echo "$subject $round $("$wine" "$program" "$clicks" | tr -d '\r')"
    done
  done
} | tee "$results.runs"
python3 - "$results.runs" "$clicks" <<'PY' | tee "$results"
import statistics, sys
took = {"sites": {}, "floor": {}}
for line in open(sys.argv[1]):
    subject, round_, wall, cpu = line.split()
    took[subject][round_] = (float(wall), float(cpu))
clicks = int(sys.argv[2])
for i, name in enumerate(("time passed", "processor time")):
    sites = [took["sites"][r][i] for r in took["sites"]]
    floor = [took["floor"][r][i] for r in took["sites"]]
    ratios = [s / f for s, f in zip(sites, floor)]
    print("%d queued clicks (%d lines), %s: sites %.2f s, without %.2f s, ratio %.3f"
          " (%.3f to %.3f; medians of %d rounds)"
          % (clicks, clicks * 25, name, statistics.median(sites), statistics.median(floor),
             statistics.median(ratios), min(ratios), max(ratios), len(ratios)))
PY
