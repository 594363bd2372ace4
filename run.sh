#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what running the window needs when it is missing, builds, and starts the Velmora window.
# Without a display, the program itself says so (in French) and exits with status 1.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh runtime
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target velmora velmora-cli
exec build/release/faces/qt/velmora "$@"
