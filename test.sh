#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs the tests.
# Usage: ./test.sh [PRESET...]   PRESET is one of CMakePresets.json. Without one: every test, the
# Linux suites (preset dev) and the Windows suites under wine (preset windows).
# A preset without tests (windows-x86: these machines cannot run 32-bit programs) is only built.
set -euo pipefail
cd "$(dirname "$0")"
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(dev windows)
scripts/setup.sh

# Each run of the Windows tests gets a wine prefix of its own, removed with its server at the end.
wineprefix=
cleanup() {
  if [ -n "$wineprefix" ]; then
    tests/wine/end-wineserver.sh "$wineprefix"
    rm -rf "$wineprefix" "$wineprefix.lock"
  fi
}
trap cleanup EXIT

for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  if ctest --list-presets 2>/dev/null | grep -q "^  \"$preset\""; then
    if [[ $preset == windows* ]]; then
      wineprefix=$(mktemp -d "${TMPDIR:-/tmp}/velmora-wine.XXXXXX")
      # Now and then wine itself fails to start a program (the test ends within a fraction of a
      # second with no output at all); a test is tried up to three times, so that only a failure
      # that repeats counts.
      VELMORA_WINEPREFIX=$wineprefix ctest --preset "$preset" -j "$(nproc)" --repeat until-pass:3
      cleanup
      wineprefix=
    else
      QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$(nproc)"
    fi
  fi
done
