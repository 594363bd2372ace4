#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The resources of the Windows programs, read from the files with icoutils.
#   velmora.exe      the logo "LIVE" (the generated picture, byte for byte); the window's icon
#                    MAINICON, the first icon group (one 32 x 32 image of 16 colours, the generated
#                    icon byte for byte); the multi-size icon VELMORA, the second group (index 1, the
#                    one the Start menu shortcut and "Applications et fonctionnalités" show); a French
#                    version resource carrying the project version; the manifest.
#   velmora-cli.exe  the multi-size icon VELMORA, its only group, and the same version resource.
# The multi-size icon has the sizes of the desktop's icons, 32-bit, each with the pixels of the
# desktop's PNG of that size.
# Usage: resources.sh RESOURCE_DIR VERSION VELMORA_EXE VELMORA_CLI_EXE
set -euo pipefail
resources=$1 version=$2 window=$3 cli=$4
for tool in wrestool icotool iconv compare; do
  command -v "$tool" >/dev/null || { echo "$tool manque (scripts/setup.sh l'installe)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # NAME COMMAND...
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1" >&2; failed=1; fi
}
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# The icon groups of a program, in the order the system numbers them.
groups() { wrestool -l --type=14 "$1" | sed -n "s/.*--name='\([^']*\)'.*/\1/p" | tr '\n' ' '; }

wrestool -l "$window" >"$work/list"
check "bitmap LIVE" grep -q -- "--type=2 --name='LIVE'" "$work/list"
check "manifeste" grep -q -- "--type=24 --name=1" "$work/list"
check "velmora.exe : groupes d'icônes MAINICON puis VELMORA" test "$(groups "$window")" = "MAINICON VELMORA "
check "velmora-cli.exe : un groupe d'icônes, VELMORA" test "$(groups "$cli")" = "VELMORA "

wrestool -x --type=2 --name=LIVE "$window" >"$work/live.bmp"
check "LIVE = live.bmp généré, octet pour octet" cmp -s "$work/live.bmp" "$resources/live.bmp"

# MAINICON as the system reads it: the group (the 6-byte header, then the file's 12-byte entry
# with the image's number, 1, in place of its offset) and the image, the generated file's bytes.
wrestool -x --raw --type=14 --name=MAINICON "$window" >"$work/group"
{ head -c 18 "$resources/mainicon.ico"; printf '\001\000'; } >"$work/group.expected"
check "MAINICON : le groupe, octet pour octet" cmp -s "$work/group" "$work/group.expected"
wrestool -x --raw --type=3 --name=1 "$window" >"$work/image"
tail -c +23 "$resources/mainicon.ico" >"$work/image.expected"
check "MAINICON : l'image, octet pour octet" cmp -s "$work/image" "$work/image.expected"
wrestool -x --type=14 --name=MAINICON "$window" >"$work/icon.ico"
check "MAINICON : une image 32 x 32, 4 bits, 16 couleurs" \
  test "$(icotool -l "$work/icon.ico")" = "--icon --index=1 --width=32 --height=32 --bit-depth=4 --palette-size=16"

sizes=(16 24 32 48 64 128 256)
expected_list=
for index in "${!sizes[@]}"; do
  size=${sizes[$index]}
  expected_list+="--icon --index=$((index + 1)) --width=$size --height=$size --bit-depth=32 --palette-size=0"$'\n'
done
for program in "$window" "$cli"; do
  name=$(basename "$program")
  mkdir -p "$work/$name"
  wrestool -x --type=14 --name=VELMORA "$program" >"$work/$name/velmora.ico"
  check "$name : VELMORA en 16, 24, 32, 48, 64, 128 et 256 pixels, 32 bits" \
    test "$(icotool -l "$work/$name/velmora.ico")"$'\n' = "$expected_list"
  icotool -x -o "$work/$name" "$work/$name/velmora.ico"
  for size in "${sizes[@]}"; do
    check "$name : VELMORA $size x $size = l'icône du bureau" same_pixels \
      "$(ls "$work/$name"/velmora_*_"${size}x${size}x32.png")" "$resources/icons/${size}x${size}/apps/velmora.png"
  done

  wrestool -l "$program" >"$work/$name/list"
  check "$name : version en français" grep -q -- "--type=16 --name=1 --language=1036" "$work/$name/list"
  wrestool -x --raw --type=16 --name=1 "$program" | iconv -f UTF-16LE -t UTF-8 2>/dev/null |
    tr -d '\0' >"$work/$name/version" || true
  for value in "ProductVersion.*$version" "FileVersion.*$version" "CompanyName.*Velmora" \
               "ProductName.*Velmora" "OriginalFilename.*$name" "LegalCopyright.*© 2026 Velmora"; do
    check "$name : $value" grep -q "$value" "$work/$name/version"
  done
done
check "description française de velmora.exe" grep -q "dessin de code-barres" "$work/velmora.exe/version"
check "description française de velmora-cli.exe" grep -q "en ligne de commande" "$work/velmora-cli.exe/version"

wrestool -x --raw --type=24 --name=1 "$window" >"$work/manifest"
check "manifeste : contrôles communs 6, mise à l'échelle propre" \
  grep -q "Microsoft.Windows.Common-Controls" "$work/manifest"
check "manifeste : dpiAware" grep -q "<dpiAware" "$work/manifest"
exit "$failed"
