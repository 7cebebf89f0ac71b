#!/usr/bin/env bash
# Runs every benchmark in a release build and prints each figure as a ratio to
# its baseline: medians of repeated runs, baseline and subject interleaved.
# Writes the raw results to build-bench/results and the plot of click cost
# against memo size to docs/click_cost.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target startup_bench click_bench >/dev/null

results=build-bench/results
mkdir -p "$results"
repetitions=${MARROW_BENCH_REPETITIONS:-15}
repeated=(--benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true
          --benchmark_report_aggregates_only=true --benchmark_format=csv)

echo "start-up, offscreen ..." >&2
QT_QPA_PLATFORM=offscreen build-bench/bench/startup_bench "${repeated[@]}" \
  >"$results/startup_offscreen.csv" 2>/dev/null
echo "start-up, Xvfb ..." >&2
xvfb-run -a -s "-screen 0 800x600x24" env QT_QPA_PLATFORM=xcb \
  build-bench/bench/startup_bench "${repeated[@]}" >"$results/startup_xvfb.csv" 2>/dev/null
echo "clicks ..." >&2
build-bench/bench/click_bench --benchmark_filter=Click "${repeated[@]}" \
  >"$results/click.csv" 2>/dev/null
echo "memory per line ..." >&2
build-bench/bench/click_bench --benchmark_filter=MemoryPerLine/.*/250000 --benchmark_format=csv \
  >"$results/memory.csv" 2>/dev/null

# value <csv> <benchmark name> <column>: the column of the benchmark's median row
# (or of its only row, for a benchmark run once).
value() {
  awk -F, -v name="$2" -v column="$3" '
    NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); at[$i] = i }; next }
    { row = $1; gsub(/"/, "", row) }
    row == name "_median" || row == name { print $(at[column]); exit }' "$1"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

failed=0
figure() { # figure <what> <subject> <baseline> <unit> <goal>
  local r
  r=$(ratio "$2" "$3")
  local verdict=met
  awk -v r="$r" -v goal="$5" 'BEGIN { exit !(r <= goal) }' || { verdict=MISSED; failed=1; }
  printf '| %s | %s %s | %s %s | %s | <= %s | %s |\n' "$1" "$3" "$4" "$2" "$4" "$r" "$5" "$verdict"
}

startup=StartUntilFirstPaint
echo "| figure | baseline | Marrow | ratio | goal | |"
echo "|---|---|---|---|---|---|"
for where in offscreen xvfb; do
  csv=$results/startup_$where.csv
  figure "start-up to first paint, time ($where)" \
    "$(value "$csv" "$startup/marrow/iterations:5/manual_time" real_time)" \
    "$(value "$csv" "$startup/baseline/iterations:5/manual_time" real_time)" ms 1.15
  figure "start-up to first paint, peak memory ($where)" \
    "$(value "$csv" "$startup/marrow/iterations:5/manual_time" peak_kib)" \
    "$(value "$csv" "$startup/baseline/iterations:5/manual_time" peak_kib)" KiB 1.10
done
figure "Button_1_2 click, 25 lines in the memo" \
  "$(value "$results/click.csv" Click/marrow/25 real_time)" \
  "$(value "$results/click.csv" Click/baseline/25 real_time)" us 1.25
figure "the click at 250,000 lines over the click at 25" \
  "$(value "$results/click.csv" Click/marrow/250000 real_time)" \
  "$(value "$results/click.csv" Click/marrow/25 real_time)" us 1.3
figure "memo memory per line" \
  "$(value "$results/memory.csv" MemoryPerLine/marrow/250000/iterations:1 bytes_per_line)" \
  "$(value "$results/memory.csv" MemoryPerLine/baseline/250000/iterations:1 bytes_per_line)" B 1.05

# The plot: click cost against memo size, for Marrow and the baseline.
for lines in 25 2500 25000 250000; do
  echo "$lines $(value "$results/click.csv" "Click/baseline/$lines" real_time)" \
       "$(value "$results/click.csv" "Click/marrow/$lines" real_time)"
done >"$results/click_cost.dat"
gnuplot <<GNUPLOT
set terminal pngcairo size 720,420 font "DejaVu Sans,10"
set output "docs/click_cost.png"
set termoption noenhanced
set title "One Button_1_2 click until its 25 lines are shown"
set xlabel "lines already in the memo"
set ylabel "median time per click (us)"
set logscale x
set xrange [10:500000]
set yrange [0:*]
set key top left
set grid
plot "$results/click_cost.dat" using 1:2 with linespoints lw 2 pt 7 title "bare QPlainTextEdit, appendPlainText", \
     "$results/click_cost.dat" using 1:3 with linespoints lw 2 pt 5 title "Marrow: real button, layer and runs"
GNUPLOT
echo "plot: docs/click_cost.png" >&2
exit "$failed"
