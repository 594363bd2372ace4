#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures, in one run on one disk:
#   - velmora-cli batch writing 5,000 pictures as PNG, next to the same batch as BMP, in files per
#     second (median of 3 passes); goal: PNG at least as many files per second as BMP;
#   - the size of one picture in each format, at scales 1 and 4;
#   - when zint is installed (a different barcode generator, for comparison only: its output is a
#     Code 128 symbol of about the same width, not our picture), its PNG and SVG next to ours: time
#     of one process writing one file (mean of 200) and file size, and its --batch into PNG.
# Usage: bench/formats_vs_zint.sh [BUILD_FOLDER]   (default build/bench, configured as Release)
# The work folder is made under the build folder; set BENCH_WORK to put it elsewhere. Nothing here
# is a test: figures vary with the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
lines=5000
rounds=3
calls=200

source bench/lib.sh
bench_build "$build" velmora-cli
cli=$(realpath "$build/faces/cli/velmora-cli")

work=$(realpath "$(mktemp -d -p "${BENCH_WORK:-$build}" velmora-formats-XXXXXX)")
trap 'rm -rf "$work"' EXIT
bench_lines $lines >"$work/lines.csv"

# The mean time of one run of a command, in microseconds, over $calls runs.
per_call() {
  local start end
  start=$(now)
  for _ in $(seq $calls); do "$@" >/dev/null 2>&1; done
  end=$(now)
  awk -v n=$calls -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", (e - s) * 1e6 / n }'
}

echo "== batch de $lines images, $rounds passes, médiane (fichiers/s), dans $work"
declare -A rate
for format in bmp png; do
  rates=()
  for _ in $(seq $rounds); do
    sync
    start=$(now)
    "$cli" batch --format "$format" -d "$work/$format" "$work/lines.csv" 2>/dev/null
    end=$(now)
    rates+=("$(bench_rate $lines "$start" "$end")")
    rm -rf "${work:?}/$format"
  done
  rate[$format]=$(printf '%s\n' "${rates[@]}" | median)
  echo "velmora-cli batch --format $format : ${rate[$format]} fichiers/s  (passes : ${rates[*]})"
done
awk -v p="${rate[png]}" -v b="${rate[bmp]}" \
  'BEGIN { printf "rapport png / bmp : %.2f ; objectif >= 1.0\n", p / b }'

echo "== taille d'une image (1 2 3)"
for scale in 1 4; do
  for format in bmp png svg pdf; do
    "$cli" draw --scale "$scale" -o "$work/one.$format" 1 2 3
    printf '%s échelle %s : %s octets\n' "$format" "$scale" "$(stat -c %s "$work/one.$format")"
  done
done

if ! command -v zint >/dev/null 2>&1; then
  echo "zint absent : pas de comparaison"
  exit 0
fi
echo "== un processus, une image (moyenne de $calls, en µs) ; zint : Code 128 « Velmora12 »"
for format in png svg; do
  ours=$(per_call "$cli" draw -o "$work/ours.$format" 1 2 3)
  theirs=$(per_call zint -b 20 -d Velmora12 --filetype="${format^^}" -o "$work/zint.$format")
  echo "$format : velmora-cli $ours µs, $(stat -c %s "$work/ours.$format") octets," \
    "$(identify -format '%wx%h' "$work/ours.$format" 2>/dev/null || echo '?') ;" \
    "zint $theirs µs, $(stat -c %s "$work/zint.$format") octets," \
    "$(identify -format '%wx%h' "$work/zint.$format" 2>/dev/null || echo '?')"
done
zint_rate=$(bench_zint_batch "$work" $lines PNG)
echo "zint --batch PNG (sans fichier temporaire ni vidage) : $zint_rate fichiers/s"
