#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package, built, checked, installed, used and removed as a user would:
#   cmake --build build/release --target package  makes velmora_<version>_<arch>.deb;
#   lintian finds no error in it; its desktop entry and AppStream file pass their validators;
#   dpkg -i installs it; /usr/bin/velmora-cli draw writes the same bytes as the build's own;
#   man -w finds both manual pages; the bash completion, loaded as bash-completion loads it,
#   completes velmora-cli's commands, options and formats;
#   dpkg -r removes it and leaves none of its files behind.
# Needs root (dpkg -i) and a system without another velmora package installed.
# Usage: tests/package/deb.sh [BUILD_DIR]   (default: build/release, configured by the preset)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
passed=0
failed=0
check() {  # NAME COMMAND...
  local name=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    echo "deb: $name"
    passed=$((passed + 1))
  else
    echo "deb: ÉCHEC $name" >&2
    cat "$work/out" >&2
    failed=$((failed + 1))
  fi
}

[ "$(id -u)" -eq 0 ] || { echo "deb: il faut être root pour installer le paquet" >&2; exit 1; }
if dpkg-query -W -f='${Status}' velmora 2>/dev/null | grep -q 'ok installed'; then
  echo "deb: un paquet velmora est déjà installé ; le test ne le remplace pas" >&2
  exit 1
fi
work=$(mktemp -d)
installed=
cleanup() {
  [ -n "$installed" ] && dpkg -r velmora >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
fi
cmake --build "$build" -j "$(nproc)" >/dev/null
cmake --build "$build" --target package >/dev/null
version=$(sed -n 's/^inline constexpr std::string_view kVersion = "\(.*\)";/\1/p' \
  "$build/generated/velmora/version.h")
deb=$build/velmora_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "deb: $deb manque" >&2; ls "$build"/*.deb >&2 || true; exit 1; }
echo "deb: $deb"

# Lintian: no error; its warnings are printed for the record.
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$work/lintian" || true
check "lintian sans erreur" bash -c "! grep -q '^E:' '$work/lintian'"

dpkg-deb -x "$deb" "$work/root"
dpkg-deb -f "$deb" Depends >"$work/depends"
check "dépendances : bibliothèques (shlibdeps), polices, traductions" \
  grep -Eq 'libqt6widgets6.*fonts-liberation2|fonts-liberation2.*libqt6widgets6' "$work/depends"
check "dépendances : traductions de Qt" grep -q 'qt6-translations-l10n' "$work/depends"
check "velmora-cli lié dynamiquement" bash -c "file -L '$work/root/usr/bin/velmora-cli' | grep -q 'dynamically linked'"
check "entrée de menu valide" desktop-file-validate "$work/root/usr/share/applications/velmora.desktop"
check "métadonnées AppStream valides" appstreamcli validate --no-net \
  "$work/root/usr/share/metainfo/org.velmora.Velmora.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
  icon=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/velmora.png
  check "icône ${size}x${size} avec transparence" bash -c \
    "file '$icon' | grep -q '$size x $size, 8-bit gray+alpha'"
done
check "icône vectorielle" test -s "$work/root/usr/share/icons/hicolor/scalable/apps/velmora.svg"
check "licence dans le paquet" grep -q 'Copyright: 2026 Velmora contributors' \
  "$work/root/usr/share/doc/velmora/copyright"

# Minimal images often tell dpkg to leave manual pages out; this package's pages are tested.
dpkg --path-include='/usr/share/man/man1/velmora*' -i "$deb" >/dev/null
installed=yes
dpkg -L velmora | while read -r path; do [ -f "$path" ] && echo "$path"; done >"$work/files"
check "programmes dans /usr/bin" test -x /usr/bin/velmora -a -x /usr/bin/velmora-cli
"$build/faces/cli/velmora-cli" draw -o "$work/expected.bmp" 1 2 3
check "velmora-cli draw du paquet" bash -c \
  "/usr/bin/velmora-cli draw -o '$work/drawn.bmp' 1 2 3 && cmp '$work/drawn.bmp' '$work/expected.bmp'"
check "velmora --version" bash -c "/usr/bin/velmora --version | head -n1 | grep -qx 'velmora (Velmora) $version'"
check "velmora sans affichage : message et code 1" bash -c \
  "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/velmora 2>'$work/err'; [ \$? -eq 1 ] && grep -q 'aucun affichage graphique' '$work/err'"
check "man -w velmora-cli" man -w velmora-cli
check "man -w velmora" man -w velmora
# The completion as a shell meets it: bash-completion loads the file on first use, inside one of
# its functions (__load_completion), and the function that `complete -p` names completes each
# line of the table (what is typed, then the sorted completions).
cat >"$work/complete.sh" <<'EOF'
source /usr/share/bash-completion/bash_completion
__load_completion velmora-cli || { echo "complétion introuvable"; exit 1; }
function=$(complete -p velmora-cli | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
failed=0
while IFS='|' read -r typed expected; do
  read -ra COMP_WORDS <<<"$typed"
  [[ $typed == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$typed COMP_POINT=${#typed} COMPREPLY=()
  "$function" velmora-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
  [ "$got" = "$expected" ] || { echo "« $typed » : « $got » au lieu de « $expected »"; failed=1; }
done <<'TABLE'
velmora-cli ba|batch
velmora-cli --ver|--version
velmora-cli draw --for|--format
velmora-cli draw --format p|pdf png
velmora-cli draw -o x --sc|--scale
velmora-cli batch --dr|--dry-run
velmora-cli batch --no|--no-clobber
velmora-cli decode --j|--json
velmora-cli pattern --h|--help
TABLE
exit "$failed"
EOF
check "complétion bash chargée par bash-completion" bash "$work/complete.sh"

dpkg -r velmora >/dev/null
installed=
check "dpkg -r ne laisse aucun fichier" bash -c "! xargs -r ls -d <'$work/files' 2>/dev/null | grep -q ."
check "dpkg -r : paquet retiré" bash -c "! dpkg-query -W -f='\${Status}' velmora 2>/dev/null | grep -q ' ok installed'"

echo "deb: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
