#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time from start to the first painted window of velmora.exe next to a minimal Win32 window, both
# run under wine on a private Xvfb display with a window manager, and the sizes of the programs.
# Usage: bench/win32window/compare.sh [RUNS]   (default 21; medians printed)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-21}
for tool in wine Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "$tool manque (scripts/setup.sh l'installe)" >&2; exit 1; }
done
cmake --preset windows >/dev/null
cmake --build --preset windows -j 2 --target velmora velmora-cli win32window-minimal win32window-launcher >/dev/null
build=build/windows

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
xvfb_pid= wm_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
wineboot -i >/dev/null 2>&1

wine "$build/bench/win32window/win32window-launcher.exe" "$runs" \
  "$build/bench/win32window/win32window-minimal.exe" "$build/app/win32/velmora.exe" 2>/dev/null |
  tr -d '\r' >"$work/times"
size() { stat -c %s "$1"; }
awk -v runs="$runs" -v velmora_size="$(size "$build/app/win32/velmora.exe")" \
  -v cli_size="$(size "$build/cli/velmora-cli.exe")" \
  -v minimal_size="$(size "$build/bench/win32window/win32window-minimal.exe")" '
  NR == 1 { minimal = $2; minimal_best = $3 }
  NR == 2 { velmora = $2; velmora_best = $3 }
  END {
    printf "%-26s %16s %12s %12s\n", "", "1re image (ms)", "meilleur", "taille (Kio)"
    printf "%-26s %16.1f %12.1f %12.0f\n", "fenêtre Win32 minimale", minimal, minimal_best, minimal_size / 1024
    printf "%-26s %16.1f %12.1f %12.0f\n", "velmora.exe", velmora, velmora_best, velmora_size / 1024
    printf "%-26s %16s %12s %12.0f\n", "velmora-cli.exe", "", "", cli_size / 1024
    printf "rapport : %.2f x (objectif : 1,3 x au plus ; médianes de %d lancements sous wine)\n", velmora / minimal, runs
  }' "$work/times"
