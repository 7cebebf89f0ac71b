#!/usr/bin/env bash
# The click benchmark's runs whose figures docs/performance.md gives, shown and
# kept in <results>. Usage: click_bench.sh <wine> <win32_click_bench.exe> <results>
set -euo pipefail
wine=$1 bench=$2 results=$3
{
  "$wine" "$bench" time 1 9 10
  "$wine" "$bench" time 25000 5 5
  "$wine" "$bench" memory marrow 25000
  "$wine" "$bench" memory floor 25000
} | tee "$results"
