# SPDX-License-Identifier: MIT
# Sourced by the benchmark scripts, from the top of the repository.

# bench_build BUILD_FOLDER TARGET...: configures BUILD_FOLDER as Release without the window and the
# tests when it is not configured yet, then builds the TARGETs.
bench_build() {
  local build=$1
  shift
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_APP=OFF \
      -DVELMORA_BUILD_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" -j "$(nproc)" --target "$@" >/dev/null
}

# bench_lines COUNT: COUNT lines of batch input, each a different picture.
bench_lines() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%d,%d,%d\n", i % 256, int(i / 256) % 256, 7 }'
}

now() { date +%s.%N; }
# The median of the numbers read, one per line.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# bench_rate COUNT START END: COUNT files written between the times START and END, in files per
# second.
bench_rate() { awk -v n="$1" -v s="$2" -v e="$3" 'BEGIN { printf "%.0f", n / (e - s) }'; }

# bench_zint_batch WORK COUNT TYPE: zint's --batch on WORK/lines.csv (the three numbers of a line,
# spaced, as one symbol's text), writing COUNT files of TYPE (BMP, PNG) into a new folder
# WORK/zint; prints the files per second.
bench_zint_batch() {
  local work=$1 count=$2 type=$3 start end
  tr ',' ' ' <"$work/lines.csv" >"$work/zint.txt"
  mkdir "$work/zint" || return
  sync
  start=$(now)
  (cd "$work/zint" && zint --batch -b 20 --filetype="$type" -i "$work/zint.txt" \
    -o "~~~~~.${type,,}" >/dev/null) || return
  end=$(now)
  bench_rate "$count" "$start" "$end"
}
