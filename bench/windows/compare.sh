#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Under wine, in a prefix of its own with the wine server kept up (as on a running Windows):
#   - one "velmora-cli.exe draw -o - 1 2 3" process, start to end, next to an empty Windows
#     program built the same way; goal: at most 1.3x;
#   - the sizes of the Windows programs.
# Usage: bench/windows/compare.sh [BUILD_FOLDER]   (default build/windows, preset "windows")
# Nothing here is a test: figures vary with the machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/windows}
runs=${RUNS:-40}

source bench/lib.sh
[ -f "$build/CMakeCache.txt" ] || cmake --preset windows >/dev/null
cmake --build "$build" -j "$(nproc)" --target velmora-cli velmora-bench-empty >/dev/null
cli=$(realpath "$build/faces/cli/velmora-cli.exe")
empty=$(realpath "$build/bench/windows/velmora-bench-empty.exe")

prefix=$(mktemp -d "${TMPDIR:-/tmp}/velmora-bench-wine.XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; rm -rf "$prefix"' EXIT
wineboot -i >/dev/null 2>&1 </dev/null
wineserver -w                              # the set-up's server ends; a persistent one follows
wineserver -p
wineboot >/dev/null 2>&1 </dev/null        # wine's background programs, started once
wine "$empty" && wine "$cli" draw -o - 1 2 3 >/dev/null   # warm the file cache

now_ns() { date +%s%N; }
cli_times=() ; empty_times=()
for _ in $(seq "$runs"); do
  start=$(now_ns); wine "$empty"; end=$(now_ns); empty_times+=($(((end - start) / 1000)))
  start=$(now_ns); wine "$cli" draw -o - 1 2 3 >/dev/null; end=$(now_ns)
  cli_times+=($(((end - start) / 1000)))
done
cli_us=$(printf '%s\n' "${cli_times[@]}" | median)
empty_us=$(printf '%s\n' "${empty_times[@]}" | median)
echo "== sous wine, médiane de $runs lancements (processus entier)"
echo "velmora-cli.exe draw -o - 1 2 3 : $((cli_us / 1000)).$(printf '%03d' $((cli_us % 1000))) ms"
echo "programme Windows vide          : $((empty_us / 1000)).$(printf '%03d' $((empty_us % 1000))) ms"
awk -v c="$cli_us" -v e="$empty_us" 'BEGIN { printf "rapport : %.2f ; objectif <= 1.3\n", c / e }'

echo "== taille des programmes"
window=$(find "$build" -name wineprefix -prune -o -name velmora.exe -type f -print | head -n 1)
for program in "$cli" $window "$empty"; do
  printf '%-30s %9d octets\n' "$(basename "$program")" "$(stat -c %s "$program")"
done
exit 0
