#!/usr/bin/env bash
# The memo's sites against the same program without them (sites_bench.cpp):
# <rounds> rounds, each running both, the order alternating; prints each run,
# the medians and the median of the rounds' ratios, and keeps them in
# <results>.
# Usage: sites_bench.sh <wine> <sites_bench.exe> <sites_bench_floor.exe> <results> [clicks] [rounds]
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
runs = [line.split() for line in open(sys.argv[1])]
took = {"sites": {}, "floor": {}}
for subject, round_, seconds in runs:
    took[subject][round_] = float(seconds)
ratios = [took["sites"][r] / took["floor"][r] for r in took["sites"]]
print("%s queued clicks (%d lines): sites %.2f s, without %.2f s, ratio %.3f (median of %d rounds)"
      % (sys.argv[2], int(sys.argv[2]) * 25, statistics.median(took["sites"].values()),
         statistics.median(took["floor"].values()), statistics.median(ratios), len(ratios)))
PY
