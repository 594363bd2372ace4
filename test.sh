#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Usage: ./test.sh [PRESET]   PRESET is one of CMakePresets.json (default: dev).
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-dev}
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$(nproc)"
