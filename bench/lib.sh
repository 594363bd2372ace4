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
