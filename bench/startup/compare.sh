#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time from start to the first painted window, and peak memory, of the Velmora window next to a
# minimal Qt window, both built with the release preset (in build/release-bench, with the
# benchmarks that preset leaves out) and run alike on a private Xvfb display.
# Usage: bench/startup/compare.sh [RUNS]   (default 21; the medians are printed)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-21}
for tool in Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool manque (paquets xvfb et time)" >&2; exit 1; }
done
cmake --preset release -B build/release-bench -DVELMORA_BUILD_BENCH=ON >/dev/null
cmake --build build/release-bench -j 2 --target velmora-startup minimal-window >/dev/null
bin=build/release-bench/bench/startup

source tests/window/xvfb.sh
source bench/lib.sh
work=$(mktemp -d)
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
xvfb_start "$work" || { echo "Xvfb n'a pas démarré" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb

# One run: "<milliseconds to first paint> <peak RSS in KiB>".
measure() {
  local start painted
  start=$(date +%s%N)
  painted=$(/usr/bin/time -f '%M' -o "$work/rss" "$1" 2>/dev/null)
  echo "$(( (painted - start) / 1000 )) $(cat "$work/rss")"
}

: >"$work/velmora"
: >"$work/minimal"
"$bin/minimal-window" >/dev/null 2>&1 || true   # warm the file cache for both
"$bin/velmora-startup" >/dev/null 2>&1 || true
for _ in $(seq "$runs"); do
  measure "$bin/minimal-window" >>"$work/minimal"
  measure "$bin/velmora-startup" >>"$work/velmora"
done

report() {
  local time rss
  time=$(awk '{print $1}' "$work/$1" | median)
  rss=$(awk '{print $2}' "$work/$1" | median)
  echo "$1 $time $rss"
}
read -r _ minimal_us minimal_kib < <(report minimal)
read -r _ velmora_us velmora_kib < <(report velmora)
awk -v mu="$minimal_us" -v mk="$minimal_kib" -v vu="$velmora_us" -v vk="$velmora_kib" -v runs="$runs" 'BEGIN {
  printf "%-22s %14s %14s\n", "", "1re image (ms)", "mémoire (Mio)"
  printf "%-22s %14.1f %14.1f\n", "fenêtre Qt minimale", mu / 1000, mk / 1024
  printf "%-22s %14.1f %14.1f\n", "fenêtre Velmora", vu / 1000, vk / 1024
  printf "rapport : temps %.2f x, mémoire %.2f x (objectifs : 1,3 x et 1,2 x au plus ; médianes de %d lancements)\n", vu / mu, vk / mk, runs
}'
