#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures, in one run on one disk:
#   - velmora-cli batch writing 10,000 pictures into a new folder, in files per second, next to a
#     plain loop writing 10,000 ready 117,654-byte files the same way (temporary file, rename, one
#     flush of the file system at the end); goal: the batch at least as fast (ratio >= 1.0); then
#     the same in memory (tmpfs), where the disk's flush does not hide the programs' own work;
#   - one "velmora-cli draw -o - 1 2 3" process next to an empty C program; goal: at most 1.3x;
#   - when zint is installed, its --batch on the same 10,000 lines, for comparison;
#   - when hyperfine is installed, its view of the two start-up times as well.
# Usage: bench/batch_vs_loop.sh [BUILD_FOLDER]   (default build/bench, configured as Release)
# The work folder is made under the build folder, so on the disk of the repository; set
# BENCH_WORK to put it elsewhere. Nothing here is a test: figures vary with the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
lines=10000
rounds=5

source bench/lib.sh
bench_build "$build" velmora-cli velmora-bench-plainloop velmora-bench-empty velmora-bench-startup
cli=$(realpath "$build/faces/cli/velmora-cli")
loop=$(realpath "$build/bench/velmora-bench-plainloop")
empty=$(realpath "$build/bench/velmora-bench-empty")
startup=$(realpath "$build/bench/velmora-bench-startup")

work=$(realpath "$(mktemp -d -p "${BENCH_WORK:-$build}" velmora-bench-XXXXXX)")
trap 'rm -rf "$work"' EXIT
bench_lines $lines >"$work/lines.csv"

rate() { bench_rate $lines "$1" "$2"; }

# file_rates FOLDER: the three rates, medians of $rounds passes, writing into FOLDER.
file_rates() {
  local dir=$1 start end batch_rates=() batch1_rates=() loop_rates=()
  for round in $(seq $rounds); do
    sync
    start=$(now); "$cli" batch -d "$dir/batch" "$work/lines.csv" 2>/dev/null; end=$(now)
    batch_rates+=("$(rate "$start" "$end")"); rm -rf "$dir/batch"; sync
    start=$(now); "$cli" batch -j 1 -d "$dir/batch1" "$work/lines.csv" 2>/dev/null; end=$(now)
    batch1_rates+=("$(rate "$start" "$end")"); rm -rf "$dir/batch1"; sync
    mkdir "$dir/loop"
    start=$(now); "$loop" "$dir/loop" $lines >/dev/null; end=$(now)
    loop_rates+=("$(rate "$start" "$end")"); rm -rf "$dir/loop"
  done
  local batch batch1 plain
  batch=$(printf '%s\n' "${batch_rates[@]}" | median)
  batch1=$(printf '%s\n' "${batch1_rates[@]}" | median)
  plain=$(printf '%s\n' "${loop_rates[@]}" | median)
  echo "velmora-cli batch (-j $(nproc))   : $batch fichiers/s  (passes : ${batch_rates[*]})"
  echo "velmora-cli batch -j 1  : $batch1 fichiers/s  (passes : ${batch1_rates[*]})"
  echo "boucle simple           : $plain fichiers/s  (passes : ${loop_rates[*]})"
  awk -v b="$batch" -v b1="$batch1" -v p="$plain" \
    'BEGIN { printf "rapport batch / boucle : %.2f (-j 1 : %.2f) ; objectif >= 1.0\n", b / p, b1 / p }'
}

echo "== $lines fichiers, $rounds passes, médiane (fichiers/s), sur le disque, dans $work"
file_rates "$work"
# The same in memory, when /dev/shm has room for two runs' files: on the disk, the final flush of
# the 1.2 GB written takes most of the time for both programs alike, which hides the programs' own
# work; in memory what is left is that work.
shm_free_kb=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
if [ -w /dev/shm ] && [ "${shm_free_kb:-0}" -gt $((3 * lines * 120)) ]; then
  shm=$(mktemp -d -p /dev/shm velmora-bench-XXXXXX)
  trap 'rm -rf "$work" "$shm"' EXIT
  echo "== les mêmes passes en mémoire (tmpfs), dans $shm"
  file_rates "$shm"
  rm -rf "$shm"
else
  echo "/dev/shm absent ou trop petit : pas de mesure en mémoire"
fi

if command -v zint >/dev/null 2>&1; then
  zint_rate=$(bench_zint_batch "$work" $lines BMP)
  echo "zint --batch (Code 128, BMP, sans fichier temporaire ni vidage) : $zint_rate fichiers/s"
  rm -rf "$work/zint"
else
  echo "zint absent : pas de comparaison"
fi

echo "== démarrage d'un processus (moyenne de 2000 lancements, en µs)"
"$startup" 100 "$cli" draw -o - 1 2 3 >/dev/null
"$startup" 100 "$empty" >/dev/null
draw_us=$("$startup" 2000 "$cli" draw -o - 1 2 3)
empty_us=$("$startup" 2000 "$empty")
echo "velmora-cli draw -o - 1 2 3 : $draw_us µs"
echo "programme C vide            : $empty_us µs"
awk -v d="$draw_us" -v e="$empty_us" 'BEGIN { printf "rapport : %.2f ; objectif <= 1.3\n", d / e }'
if command -v hyperfine >/dev/null 2>&1; then
  hyperfine -N --warmup 50 --runs 2000 "$cli draw -o - 1 2 3" "$empty" 2>/dev/null |
    grep -E 'Benchmark|Time'
fi
