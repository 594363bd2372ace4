#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures, in one run on one disk:
#   - 10,000 labels written into one PDF (template "Velmora A4-3x7" at 600 dpi with the numbers
#     under each code) next to velmora-cli batch --format png writing 10,000 files; median of 3
#     passes each; goal: the PDF in no more time than the files (ratio <= 1.0);
#   - the peak memory (maximum resident set size, /usr/bin/time -v) of writing 100,000 labels
#     into one PDF; goal: at most 64 MB;
#   - the engine alone (build/bench/bench/sheet_bench, Google Benchmark).
# Usage: bench/sheet_vs_batch.sh [BUILD_FOLDER]   (default build/bench, configured as Release)
# The work folder is made under the build folder; set BENCH_WORK to put it elsewhere. Nothing
# here is a test: figures vary with the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
lines=10000
many=100000
rounds=3
template="Velmora A4-3x7"

source bench/lib.sh
bench_build "$build" velmora-cli velmora-bench-sheet sheet_bench
cli=$(realpath "$build/cli/velmora-cli")
sheet=$(realpath "$build/bench/velmora-bench-sheet")

work=$(realpath "$(mktemp -d -p "${BENCH_WORK:-$build}" velmora-sheet-XXXXXX)")
trap 'rm -rf "$work"' EXIT
bench_lines $lines >"$work/lines.csv"
bench_lines $many >"$work/many.csv"

seconds() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.3f", e - s }'; }

echo "== $lines étiquettes ou fichiers, $rounds passes, médiane (s), dans $work"
png_times=() ; pdf_times=()
for _ in $(seq $rounds); do
  sync
  start=$(now); "$cli" batch --format png -d "$work/png" "$work/lines.csv" 2>/dev/null; end=$(now)
  png_times+=("$(seconds "$start" "$end")"); rm -rf "$work/png"; sync
  start=$(now); "$sheet" "$template" 600 1 "$work/lines.csv" "$work/sheet.pdf" >"$work/sheet.txt"
  sync "$work/sheet.pdf"; end=$(now)
  pdf_times+=("$(seconds "$start" "$end")")
done
png=$(printf '%s\n' "${png_times[@]}" | median)
pdf=$(printf '%s\n' "${pdf_times[@]}" | median)
echo "velmora-cli batch --format png : $png s  (passes : ${png_times[*]})"
echo "planche PDF ($(cat "$work/sheet.txt")) : $pdf s  (passes : ${pdf_times[*]})"
awk -v p="$pdf" -v b="$png" 'BEGIN { printf "rapport pdf / png : %.2f ; objectif <= 1.0\n", p / b }'
rm -f "$work/sheet.pdf"

echo "== $many étiquettes en un PDF : mémoire maximale"
/usr/bin/time -v "$sheet" "$template" 600 1 "$work/many.csv" "$work/many.pdf" \
  2>"$work/time.txt" >"$work/many.txt"
rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
echo "$(cat "$work/many.txt") : $((rss / 1024)) Mo au plus (objectif <= 64 Mo)"
rm -f "$work/many.pdf"

echo "== moteur seul (Google Benchmark)"
"$build/bench/sheet_bench" --benchmark_min_time=0.5
