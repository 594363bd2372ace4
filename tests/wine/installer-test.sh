#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer end to end under wine, in a fresh prefix of its own: a silent install (/S)
# puts the programs under Program Files\Velmora with the Start menu shortcut (when the window is
# built) and the Add/Remove Programs entry; the installed velmora-cli.exe draws the right picture;
# neither an install over a running velmora-cli.exe nor an uninstall while it runs changes
# anything (exit code 2); the silent uninstall leaves nothing behind.
# Usage: tests/wine/installer-test.sh [BUILD_DIR]   (default build/windows; run the package target
# first: cmake --build build/windows --target package)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/windows}
installer=$(ls "$build"/velmora-*-setup-x64.exe 2>/dev/null | head -n 1)
[ -n "$installer" ] || { echo "installateur absent dans $build (cible package)" >&2; exit 1; }
version=$(basename "$installer" | sed 's/^velmora-\(.*\)-setup-x64\.exe$/\1/')

prefix=$(mktemp -d "${TMPDIR:-/tmp}/velmora-installer.XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
fail() { echo "installer-test : $*" >&2; exit 1; }

wineboot -i >/dev/null 2>&1
folder="$prefix/drive_c/Program Files/Velmora"
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velmora.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'

wine "$installer" /S
wineserver -w
for file in velmora-cli.exe README.md uninstall.exe; do
  [ -f "$folder/$file" ] || fail "$file n'est pas installé"
done
has_window=0
[ -f "$folder/velmora.exe" ] && has_window=1
if [ "$has_window" -eq 1 ]; then
  [ -f "$shortcut" ] || fail "le raccourci « Velmora » du menu Démarrer manque"
fi
entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r')
for value in "DisplayName    REG_SZ    Velmora" "DisplayVersion    REG_SZ    $version" \
             "UninstallString    REG_SZ    \"C:\\Program Files\\Velmora\\uninstall.exe\"" \
             "DisplayIcon    REG_SZ    C:\\Program Files\\Velmora\\velmora"; do
  grep -qF "$value" <<<"$entry" || fail "entrée de désinstallation sans « $value » : $entry"
done

pattern=$(wine "C:\\Program Files\\Velmora\\velmora-cli.exe" pattern 1 2 3 | tr -d '\r')
[ "$pattern" = "0 0 0 0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 1 1 0" ] ||
  fail "velmora-cli.exe installé : $pattern"
size=$(wine "C:\\Program Files\\Velmora\\velmora-cli.exe" draw -o - 1 2 3 | wc -c)
[ "$size" -eq 117654 ] || fail "velmora-cli.exe installé : image de $size octets"

# While velmora-cli.exe runs (a batch waiting on a pipe), installing over it and uninstalling
# stop with code 2 and change nothing. The uninstaller is waited for with _?=, the folder given
# as separate words: wine quotes an argument with spaces, and the uninstaller reads _?= unquoted.
mkfifo "$prefix/input"
wine "C:\\Program Files\\Velmora\\velmora-cli.exe" batch -d 'C:\out' - <"$prefix/input" \
  >/dev/null 2>&1 &
running=$!
exec 8>"$prefix/input"
echo "1;2;3" >&8
for _ in $(seq 60); do
  [ -f "$prefix/drive_c/out/1_2_3.bmp" ] && break
  sleep 1
done
[ -f "$prefix/drive_c/out/1_2_3.bmp" ] || fail "velmora-cli.exe batch n'a pas démarré"
touch "$prefix/stamp"
wine "$installer" /S && status=0 || status=$?
[ "$status" -eq 2 ] || fail "installation par-dessus Velmora ouvert : code $status au lieu de 2"
wine "$folder/uninstall.exe" /S '_?=C:\Program' 'Files\Velmora' && status=0 || status=$?
[ "$status" -eq 2 ] || fail "désinstallation de Velmora ouvert : code $status au lieu de 2"
for file in velmora-cli.exe README.md uninstall.exe; do
  [ -f "$folder/$file" ] || fail "$file supprimé alors que Velmora est ouvert"
done
changed=$(find "$folder" -newer "$prefix/stamp")
[ -z "$changed" ] || fail "modifié alors que Velmora est ouvert : $changed"
wine reg query "$key" >/dev/null 2>&1 || fail "entrée de désinstallation supprimée, Velmora ouvert"
exec 8>&-
wait "$running" || true

wine "$folder/uninstall.exe" /S
wineserver -w
[ ! -e "$folder" ] || fail "il reste $(ls -A "$folder") dans Program Files\\Velmora"
[ ! -e "$shortcut" ] || fail "le raccourci du menu Démarrer reste"
if wine reg query "$key" >/dev/null 2>&1; then
  fail "l'entrée de désinstallation reste"
fi
echo "installateur $version : installé, essayé et désinstallé (fenêtre incluse : $has_window)"
