#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time from start to the first painted window of velmora.exe next to a minimal Win32 window, both
# run under wine on a private Xvfb display with a window manager, and the sizes of the programs.
# Usage: bench/win32window/compare.sh [RUNS]   (default 21; medians printed)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-21}
cmake --preset windows >/dev/null
cmake --build --preset windows -j 2 --target velmora velmora-cli win32window-minimal win32window-launcher >/dev/null
build=build/windows

source tests/window/win32/winedesktop.sh
work=$(mktemp -d)
trap 'wine_desktop_stop; rm -rf "$work"' EXIT
wine_desktop_start "$work" || exit 1

wine "$build/bench/win32window/win32window-launcher.exe" "$runs" \
  "$build/bench/win32window/win32window-minimal.exe" "$build/faces/win32/velmora.exe" 2>/dev/null |
  tr -d '\r' >"$work/times"
size() { stat -c %s "$1"; }
awk -v runs="$runs" -v velmora_size="$(size "$build/faces/win32/velmora.exe")" \
  -v cli_size="$(size "$build/faces/cli/velmora-cli.exe")" \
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
