#!/usr/bin/env bash
# Installs what is missing, builds, and runs Velmora.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target velmora-cli
build/dev/cli/velmora-cli draw -o velmora.bmp 1 2 3
echo "Image du code-barres de 1, 2, 3 enregistrée dans velmora.bmp"
