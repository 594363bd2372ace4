#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian/Ubuntu packages that are missing: with apt-get when run as root, through sudo
# otherwise. Prints what it does; installs nothing when all is there.
# Usage: scripts/setup.sh [runtime | all]
#   runtime  what building and running the window needs (./run.sh)
#   all      that and what the tests, benchmarks, fuzzers and packaging need (default; ./test.sh)
set -euo pipefail

# Building and running the window and velmora-cli (release preset).
runtime=(
  cmake make g++ pkg-config dpkg-dev libxcb1-dev zlib1g-dev libstb-dev
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-liberation2
)
# Tests, benchmarks, fuzzers, the window on virtual screens, packaging checks, Windows builds.
development=(
  libgtest-dev libbenchmark-dev
  libzxing-dev libzbar-dev
  fonts-dejavu-core
  xvfb xauth x11-apps x11-utils imagemagick librsvg2-bin poppler-utils libxml2-utils ghostscript
  glabels-data
  openbox fluxbox icewm xdotool wmctrl xclip
  dbus-daemon at-spi2-core python3-pyatspi locales
  clang libclang-rt-14-dev
  file lintian desktop-file-utils appstream man-db bash-completion
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest libz-mingw-w64-dev
  wine wine64 nsis icoutils fonts-wine
)

case ${1:-all} in
  runtime) packages=("${runtime[@]}") ;;
  all) packages=("${runtime[@]}" "${development[@]}") ;;
  *) echo "Utilisation : scripts/setup.sh [runtime | all]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$package")
  fi
done
# The tests run wine in French (its own dialogs as a French Windows shows them): the French UTF-8
# locale must exist.
french=
if [ "${1:-all}" = all ] && ! locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
  french=yes
fi
[ ${#missing[@]} -eq 0 ] && [ -z "$french" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Droits insuffisants : lancez en root « apt-get install ${missing[*]} » et « localedef -i fr_FR -f UTF-8 fr_FR.UTF-8 »." >&2
  exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installation des paquets manquants : ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
if [ -n "$french" ]; then
  echo "Création de la locale fr_FR.UTF-8"
  "${sudo[@]}" localedef -i fr_FR -f UTF-8 fr_FR.UTF-8
fi
