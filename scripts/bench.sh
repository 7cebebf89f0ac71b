#!/usr/bin/env bash
# Runs every benchmark in a release build and prints each figure against its
# fair floor: medians of per-pair ratios (each pair run back to back, in a
# random order), and instruction counts under callgrind.
#
# Writes only into build-bench/: raw results in build-bench/results/, the plot
# of click cost against memo size as build-bench/results/click_cost.png.
# With --update-docs the plot is then copied to docs/click_cost.png.
#
# MARROW_BENCH_PAIRS: start-up pairs per platform (default 15).
# MARROW_BENCH_SECONDS: seconds of click pairs per memo size (default 2).
# MARROW_BENCH_CPUS: the cores the click runs are pinned to (taskset -c), such
# as 11-14; unpinned unless set.
set -euo pipefail
cd "$(dirname "$0")/.."

update_docs=0
case "${1:-}" in
  --update-docs) update_docs=1 ;;
  "") ;;
  *) echo "usage: $0 [--update-docs]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j2 --target startup_bench click_bench click_count sites_bench >/dev/null

results=build-bench/results
mkdir -p "$results"
export MARROW_BENCH_PAIRS=${MARROW_BENCH_PAIRS:-15}
seconds=${MARROW_BENCH_SECONDS:-2}
pinned=()
[ -n "${MARROW_BENCH_CPUS:-}" ] && pinned=(taskset -c "$MARROW_BENCH_CPUS")

echo "start-up, offscreen ..." >&2
QT_QPA_PLATFORM=offscreen build-bench/bench/qt/startup_bench --benchmark_format=csv \
  >"$results/startup_offscreen.csv" 2>/dev/null
echo "start-up, Xvfb ..." >&2
scripts/xvfb.sh -s "-screen 0 800x600x24" env QT_QPA_PLATFORM=xcb \
  build-bench/bench/qt/startup_bench --benchmark_format=csv >"$results/startup_xvfb.csv" 2>/dev/null
echo "clicks ..." >&2
"${pinned[@]}" build-bench/bench/qt/click_bench --benchmark_filter='^Click/' --benchmark_min_time="$seconds" \
  --benchmark_format=csv >"$results/click.csv" 2>/dev/null
echo "queued clicks, with and without the lines' sites ..." >&2
build-bench/bench/qt/sites_bench --benchmark_filter='^QueuedClicks/10000/' --benchmark_format=csv \
  >"$results/sites.csv" 2>/dev/null
echo "memory per line ..." >&2
"${pinned[@]}" build-bench/bench/qt/click_bench --benchmark_filter='^MemoryPerLine/250000/' --benchmark_format=csv \
  >"$results/memory.csv" 2>/dev/null

# Instructions of one click (the mean of 3, after 3 unmeasured), per subject
# and memo size.
instructions() { # instructions <subject> <lines>
  local out=$results/callgrind.$1.$2.out
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$out" build-bench/bench/qt/click_count "$1" "$2" 3 >/dev/null 2>&1
  awk '/^summary:/ { printf "%d", $2 / 3; exit }' "$out"
}
echo "instructions under callgrind ..." >&2
for lines in 25 250000; do
  for subject in marrow layer plain_click joined edit_block hidden_scroll; do
    echo "$subject $lines $(instructions "$subject" "$lines")"
  done
done >"$results/instructions.txt"

# value <csv> <benchmark name> <column>
value() {
  awk -F, -v name="$2" -v column="$3" '
    NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); at[$i] = i }; next }
    { row = $1; gsub(/"/, "", row) }
    row == name { print $(at[column]); exit }' "$1"
}
count() { awk -v s="$1" -v l="$2" '$1 == s && $2 == l { print $3 }' "$results/instructions.txt"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

failed=0
figure() { # figure <what> <floor> <Marrow> <unit> <ratio> <goal>
  local verdict=met
  awk -v r="$5" -v goal="$6" 'BEGIN { exit !(r <= goal) }' || { verdict=MISSED; failed=1; }
  printf '| %s | %s %s | %s %s | %.3f | <= %s | %s |\n' "$1" "$2" "$4" "$3" "$4" "$5" "$6" "$verdict"
}

echo "| figure | floor | Marrow | ratio | goal | |"
echo "|---|---|---|---|---|---|"
for where in offscreen xvfb; do
  csv=$results/startup_$where.csv
  name=StartUntilFirstPaint/iterations:$MARROW_BENCH_PAIRS
  for floor in bare bare_icon; do
    figure "start-up to first paint, time ($where), against $floor" \
      "$(value "$csv" "$name" "${floor}_ms")" "$(value "$csv" "$name" marrow_ms)" ms \
      "$(value "$csv" "$name" "time_over_$floor")" 1.00
    figure "start-up to first paint, peak memory ($where), against $floor" \
      "$(value "$csv" "$name" "${floor}_peak_kib")" "$(value "$csv" "$name" marrow_peak_kib)" KiB \
      "$(value "$csv" "$name" "peak_over_$floor")" 1.00
  done
done
# Marrow against each floor, the fair one (plain_click) first; the layer
# alone against the floor that appends the same literal lines.
for lines in 25 250000; do
  for floor in plain_click joined edit_block hidden_scroll; do
    figure "click instructions at $lines lines, against $floor" "$(count "$floor" "$lines")" \
      "$(count marrow "$lines")" Ir "$(ratio "$(count marrow "$lines")" "$(count "$floor" "$lines")")" 1.05
  done
  figure "the layer alone (25 Adds), instructions at $lines lines, against hidden_scroll" \
    "$(count hidden_scroll "$lines")" "$(count layer "$lines")" Ir \
    "$(ratio "$(count layer "$lines")" "$(count hidden_scroll "$lines")")" 1.05
done
for lines in 25 2500 25000 250000; do
  csv=$results/click.csv
  for floor in plain_click joined edit_block hidden_scroll; do
    figure "click time at $lines lines, against $floor" "$(value "$csv" "Click/$lines" "${floor}_us")" \
      "$(value "$csv" "Click/$lines" marrow_us)" us "$(value "$csv" "Click/$lines" "over_$floor")" 1.05
  done
  figure "the layer alone (25 Adds), time at $lines lines, against hidden_scroll" \
    "$(value "$csv" "Click/$lines" hidden_scroll_us)" "$(value "$csv" "Click/$lines" layer_us)" us \
    "$(value "$csv" "Click/$lines" layer_over_hidden_scroll)" 1.05
done
csv=$results/sites.csv
name=QueuedClicks/10000/iterations:$MARROW_BENCH_PAIRS
figure "10,000 queued clicks (250,000 lines), time, against the build without sites" \
  "$(value "$csv" "$name" no_sites_ms)" "$(value "$csv" "$name" sites_ms)" ms \
  "$(value "$csv" "$name" sites_over_no_sites)" 1.05
csv=$results/memory.csv
name=MemoryPerLine/250000/iterations:3
for kind in heap resident; do
  for floor in plain_click joined edit_block hidden_scroll; do
    figure "memory per line, $kind, 250,000 lines, against $floor" \
      "$(value "$csv" "$name" "${floor}_${kind}_B")" "$(value "$csv" "$name" "marrow_${kind}_B")" B \
      "$(value "$csv" "$name" "${kind}_over_$floor")" 1.05
  done
done

# The plot: click time against memo size, Marrow, the layer and the floors.
for lines in 25 2500 25000 250000; do
  echo "$lines $(value "$results/click.csv" "Click/$lines" joined_us)" \
       "$(value "$results/click.csv" "Click/$lines" edit_block_us)" \
       "$(value "$results/click.csv" "Click/$lines" marrow_us)" \
       "$(value "$results/click.csv" "Click/$lines" layer_us)" \
       "$(value "$results/click.csv" "Click/$lines" hidden_scroll_us)" \
       "$(value "$results/click.csv" "Click/$lines" plain_click_us)"
done >"$results/click_cost.dat"
gnuplot <<GNUPLOT
set terminal pngcairo size 720,420 font "DejaVu Sans,10"
set output "$results/click_cost.png"
set termoption noenhanced
set title "One Button_1_2 click until the memo has painted its 25 lines"
set xlabel "lines already in the memo"
set ylabel "median time per click (us)"
set logscale x
set xrange [10:500000]
set yrange [0:*]
set key bottom right
set grid
plot "$results/click_cost.dat" using 1:2 with linespoints lw 2 pt 7 title "floor: appendPlainText of the 25 lines joined", \
     "$results/click_cost.dat" using 1:6 with linespoints lw 2 pt 11 title "floor: the same, scrolled with the viewport's updates off (hidden_scroll)", \
     "$results/click_cost.dat" using 1:7 with linespoints lw 2 pt 13 title "fair floor: a plain Qt click making the 25 lines, appended as hidden_scroll", \
     "$results/click_cost.dat" using 1:3 with linespoints lw 2 pt 9 title "floor: 25 inserts in one edit block", \
     "$results/click_cost.dat" using 1:4 with linespoints lw 2 pt 5 title "Marrow: real button, layer and runs", \
     "$results/click_cost.dat" using 1:5 with linespoints lw 2 pt 4 dt 2 title "the layer alone: 25 TStrings::Add"
GNUPLOT
echo "plot: $results/click_cost.png" >&2
if [ "$update_docs" = 1 ]; then
  cp "$results/click_cost.png" docs/click_cost.png
  echo "copied to docs/click_cost.png" >&2
fi
exit "$failed"
