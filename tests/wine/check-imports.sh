#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks that every Windows program of a build stands alone: check-imports.sh OBJDUMP FOLDER
#
# Each .exe under FOLDER (the wine prefix excepted) may import only DLLs that Windows itself ships;
# a libstdc++, libgcc or winpthread DLL means a program that would not start on a user's machine.
# velmora-cli.exe imports KERNEL32 and msvcrt alone, for its start-up.
set -eu
objdump=$1
folder=$2
allowed='^(kernel32|user32|gdi32|comdlg32|comctl32|shell32|advapi32|msvcrt|ole32|oleaut32|oleacc|uxtheme|shlwapi|dwmapi|shcore|version|winmm|ws2_32|bcrypt|crypt32|imm32|uuid)\.dll$'
cli_allowed='^(kernel32|msvcrt)\.dll$'
found=0
failed=0
for program in $(find "$folder" -name wineprefix -prune -o -name '*.exe' -type f -print | sort); do
  found=$((found + 1))
  imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
  for dll in $imports; do
    if ! printf '%s\n' "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$allowed"; then
      echo "$program importe $dll, que Windows ne fournit pas" >&2
      failed=1
    elif [ "$(basename "$program")" = velmora-cli.exe ] &&
      ! printf '%s\n' "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$cli_allowed"; then
      echo "$program importe $dll au démarrage ; il ne doit le charger qu'à l'usage" >&2
      failed=1
    fi
  done
done
if [ "$found" -eq 0 ]; then
  echo "aucun programme .exe dans $folder" >&2
  exit 1
fi
echo "$found programmes vérifiés"
exit "$failed"
