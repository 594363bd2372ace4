#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer harnesses (preset "fuzz") and runs each one for a while on a copy of its
# seed corpus, so that the committed corpus stays as it is. Fails on the first fault found, after
# printing the harness's report.
# Usage: tests/fuzz/run.sh [SECONDS]   (default 20 a harness)
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/setup.sh
seconds=${1:-20}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for harness in csvreader_fuzz boxnumber_fuzz bmpdecoder_fuzz pngdecoder_fuzz pngstructure_fuzz \
    templates_fuzz jpegdecoder_fuzz reader_fuzz; do
  mkdir -p "$work/$harness"
  log="$work/$harness.log"
  echo "== $harness (${seconds} s)"
  if ! "build/fuzz/tests/fuzz/$harness" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$work/" "$work/$harness" "tests/fuzz/corpus/$harness" >"$log" 2>&1; then
    tail -n 80 "$log" >&2
    echo "Le fuzzing de $harness a trouvé un défaut." >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$log"
done
