#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Velmora window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target velmora velmora-cli
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'TEXT'
Velmora est un programme à fenêtre, et aucun affichage graphique n'est disponible ici
(ni DISPLAY ni WAYLAND_DISPLAY ne sont définis).
Lancez-le depuis une session de bureau, ou sur un écran virtuel :
  xvfb-run -a ./run.sh
Pour dessiner un code-barres sans fenêtre : build/dev/cli/velmora-cli draw -o image.bmp 1 2 3
TEXT
  exit 1
fi
exec build/dev/app/velmora
