#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The resources of velmora.exe, read from the file with icoutils: the logo "LIVE" (the generated
# picture, byte for byte), the icon MAINICON (one 32 x 32 image of 16 colours, the generated
# pixels), a French version resource carrying the project version, and the manifest.
# Usage: resources.sh VELMORA_EXE RESOURCE_DIR VERSION
set -euo pipefail
exe=$1 resources=$2 version=$3
for tool in wrestool icotool iconv compare; do
  command -v "$tool" >/dev/null || { echo "$tool manque (scripts/setup.sh l'installe)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # NAME COMMAND...
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1" >&2; failed=1; fi
}

wrestool -l "$exe" >"$work/list"
check "bitmap LIVE" grep -q -- "--type=2 --name='LIVE'" "$work/list"
check "groupe d'icônes MAINICON" grep -q -- "--type=14 --name='MAINICON'" "$work/list"
check "version en français" grep -q -- "--type=16 --name=1 --language=1036" "$work/list"
check "manifeste" grep -q -- "--type=24 --name=1" "$work/list"

wrestool -x --type=2 --name=LIVE "$exe" >"$work/live.bmp"
check "LIVE = live.bmp généré, octet pour octet" cmp -s "$work/live.bmp" "$resources/live.bmp"

wrestool -x --type=14 --name=MAINICON "$exe" >"$work/icon.ico"
check "MAINICON : une image 32 x 32, 4 bits, 16 couleurs" \
  test "$(icotool -l "$work/icon.ico")" = "--icon --index=1 --width=32 --height=32 --bit-depth=4 --palette-size=16"
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
check "MAINICON : les pixels de mainicon.ico généré" same_pixels "ico:$work/icon.ico" "ico:$resources/mainicon.ico"

wrestool -x --raw --type=16 --name=1 "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\0' >"$work/version" || true
check "version $version" grep -q "ProductVersion.*$version" "$work/version"
check "description française" grep -q "dessin de code-barres" "$work/version"

wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest"
check "manifeste : contrôles communs 6, mise à l'échelle propre" \
  grep -q "Microsoft.Windows.Common-Controls" "$work/manifest"
check "manifeste : dpiAware" grep -q "<dpiAware" "$work/manifest"
exit "$failed"
