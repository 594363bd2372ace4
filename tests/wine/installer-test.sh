#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer end to end under wine, in a fresh prefix of its own: a silent install (/S)
# puts the programs, the README, LICENSE.txt and NOTICES.txt under Program Files\Velmora with the
# Start menu shortcut (when the window is built) and the Add/Remove Programs entry in HKLM, its
# icon the multi-size one; the installed velmora-cli.exe draws the right picture; neither an
# install over a running velmora-cli.exe nor an uninstall while it runs changes anything (exit
# code 2); the silent uninstall leaves nothing behind. A per-user install (/S /CurrentUser) does
# the same, running copy included, under %LOCALAPPDATA%\Programs\Velmora with the user's shortcut
# and an HKCU entry, and writes nothing for all users; beside a per-machine install, each
# uninstaller removes its own install alone. The installer and the uninstaller carry the
# multi-size Velmora icon. The archive holds the same files as the install.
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
uninstall='Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
key="HKLM\\$uninstall"
user_key="HKCU\\$uninstall"
files=(velmora-cli.exe README.md LICENSE.txt NOTICES.txt uninstall.exe)

# The files and the entry of an install: installed FOLDER WINDOWS_FOLDER SHORTCUT KEY
installed() {
  local where=$1 windows_where=$2 link=$3 entry_key=$4 file value entry
  for file in "${files[@]}"; do
    [ -f "$where/$file" ] || fail "$file n'est pas installé dans $windows_where"
  done
  for file in LICENSE.txt NOTICES.txt; do
    grep -q $'\r$' "$where/$file" || fail "$file sans fins de ligne Windows"
  done
  cmp -s <(tr -d '\r' <"$where/LICENSE.txt") LICENSE || fail "LICENSE.txt n'est pas LICENSE"
  grep -q "zlib" "$where/NOTICES.txt" && grep -q "winpthreads" "$where/NOTICES.txt" ||
    fail "NOTICES.txt sans les avis de zlib et winpthreads"
  local icon="$windows_where\\velmora-cli.exe,0"
  if [ "$has_window" -eq 1 ]; then
    [ -f "$where/velmora.exe" ] || fail "velmora.exe n'est pas installé dans $windows_where"
    [ -f "$link" ] || fail "le raccourci « Velmora » du menu Démarrer manque"
    grep -qa "velmora.exe" "$link" || fail "le raccourci ne mène pas à velmora.exe"
    # The shortcut's icon is velmora.exe's second icon group, the multi-size icon: the link's
    # header holds the icon's index at byte 56.
    [ "$(od -An -t d4 -j 56 -N 4 "$link" | tr -d ' ')" = 1 ] ||
      fail "le raccourci ne montre pas l'icône d'index 1 de velmora.exe"
    icon="$windows_where\\velmora.exe,1"
  fi
  entry=$(wine reg query "$entry_key" 2>/dev/null | tr -d '\r')
  for value in "DisplayName    REG_SZ    Velmora" "DisplayVersion    REG_SZ    $version" \
               "UninstallString    REG_SZ    \"$windows_where\\uninstall.exe\"" \
               "InstallLocation    REG_SZ    $windows_where" "DisplayIcon    REG_SZ    $icon"; do
    grep -qxF "    $value" <<<"$entry" || fail "entrée de désinstallation sans « $value » : $entry"
  done
}

# What an uninstall leaves: removed FOLDER SHORTCUT KEY (the uninstaller itself stays when it
# was waited for with _?=).
removed() {
  local left
  left=$(ls -A "$1" 2>/dev/null | grep -vx uninstall.exe || true)
  [ -z "$left" ] || fail "il reste $left dans $1"
  [ ! -e "$2" ] || fail "le raccourci du menu Démarrer reste : $2"
  if wine reg query "$3" >/dev/null 2>&1; then
    fail "l'entrée de désinstallation $3 reste"
  fi
}

# The archive holds what the installer installs (the uninstaller apart).
zip=$(ls "$build"/velmora-"$version"-windows-x64.zip)
listing=$(cmake -E tar tf "$zip")
for file in "${files[@]::4}"; do
  grep -q "/$file\$" <<<"$listing" || fail "l'archive n'a pas $file : $listing"
done

has_window=0
[ -n "$(grep '/velmora\.exe$' <<<"$listing")" ] && has_window=1
wine "$installer" /S
wineserver -w
installed "$folder" 'C:\Program Files\Velmora' "$shortcut" "$key"

# The installer and the uninstaller show the multi-size Velmora icon, not NSIS's.
icon_sizes() {
  wrestool -x --type=14 "$1" >"$prefix/icon.ico"
  icotool -l "$prefix/icon.ico" | sed -n 's/.*--width=\([0-9]*\) .*/\1/p' | tr '\n' ' '
}
for program in "$installer" "$folder/uninstall.exe"; do
  [ "$(icon_sizes "$program")" = "16 24 32 48 64 128 256 " ] ||
    fail "$(basename "$program") sans l'icône de Velmora : $(icon_sizes "$program")"
done
if wine reg query "$user_key" >/dev/null 2>&1; then
  fail "une installation pour tous les utilisateurs a écrit dans HKCU"
fi

pattern=$(wine "C:\\Program Files\\Velmora\\velmora-cli.exe" pattern 1 2 3 | tr -d '\r')
[ "$pattern" = "0 0 0 0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 1 1 0" ] ||
  fail "velmora-cli.exe installé : $pattern"
size=$(wine "C:\\Program Files\\Velmora\\velmora-cli.exe" draw -o - 1 2 3 | wc -c)
[ "$size" -eq 117654 ] || fail "velmora-cli.exe installé : image de $size octets"

# While velmora-cli.exe runs from an install (a batch waiting on a pipe), installing over it and
# uninstalling it stop with code 2 and change nothing:
#   blocked_while_running FOLDER WINDOWS_FOLDER KEY [INSTALLER_ARGUMENT...]
# The uninstaller is waited for with _?=, the folder given as separate words: wine quotes an
# argument with spaces, and the uninstaller reads _?= unquoted.
blocked_while_running() {
  local where=$1 windows_where=$2 entry_key=$3 status file changed running words
  shift 3
  rm -rf "$prefix/drive_c/out" "$prefix/input"
  mkfifo "$prefix/input"
  wine "$windows_where\\velmora-cli.exe" batch -d 'C:\out' - <"$prefix/input" >/dev/null 2>&1 &
  running=$!
  exec 8>"$prefix/input"
  echo "1;2;3" >&8
  for _ in $(seq 60); do
    [ -f "$prefix/drive_c/out/1_2_3.bmp" ] && break
    sleep 1
  done
  [ -f "$prefix/drive_c/out/1_2_3.bmp" ] || fail "velmora-cli.exe batch n'a pas démarré"
  touch "$prefix/stamp"
  wine "$installer" /S "$@" && status=0 || status=$?
  [ "$status" -eq 2 ] || fail "installation par-dessus Velmora ouvert : code $status au lieu de 2"
  read -ra words <<<"_?=$windows_where"
  wine "$where/uninstall.exe" /S "${words[@]}" && status=0 || status=$?
  [ "$status" -eq 2 ] || fail "désinstallation de Velmora ouvert : code $status au lieu de 2"
  for file in "${files[@]}"; do
    [ -f "$where/$file" ] || fail "$file supprimé alors que Velmora est ouvert"
  done
  changed=$(find "$where" -newer "$prefix/stamp")
  [ -z "$changed" ] || fail "modifié alors que Velmora est ouvert : $changed"
  wine reg query "$entry_key" >/dev/null 2>&1 || fail "entrée de désinstallation supprimée, Velmora ouvert"
  exec 8>&-
  wait "$running" || true
}
blocked_while_running "$folder" 'C:\Program Files\Velmora' "$key"

wine "$folder/uninstall.exe" /S
wineserver -w
removed "$folder" "$shortcut" "$key"
[ ! -e "$folder" ] || fail "Program Files\\Velmora reste"

# For the current user alone: under the user's own folders and keys, nothing for all users.
local_data=$(wine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
user_windows_folder="$local_data\\Programs\\Velmora"
user_folder=$(winepath -u "$user_windows_folder")
user_shortcut=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')")
user_shortcut="$user_shortcut/Microsoft/Windows/Start Menu/Programs/Velmora.lnk"
wine "$installer" /S /CurrentUser
wineserver -w
installed "$user_folder" "$user_windows_folder" "$user_shortcut" "$user_key"
[ ! -e "$folder" ] || fail "une installation pour l'utilisateur a écrit dans Program Files"
[ ! -e "$shortcut" ] || fail "une installation pour l'utilisateur a fait le raccourci de tous"
if wine reg query "$key" >/dev/null 2>&1; then
  fail "une installation pour l'utilisateur a écrit dans HKLM"
fi
pattern=$(wine "$user_windows_folder\\velmora-cli.exe" pattern 1 2 3 | tr -d '\r')
[ "$pattern" = "0 0 0 0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 1 1 0" ] ||
  fail "velmora-cli.exe installé pour l'utilisateur : $pattern"
blocked_while_running "$user_folder" "$user_windows_folder" "$user_key" /CurrentUser

# Both installs side by side (/AllUsers as a script asks for it): each uninstaller removes its
# own install, whichever is removed first.
wine "$installer" /S /AllUsers
wineserver -w
installed "$folder" 'C:\Program Files\Velmora' "$shortcut" "$key"
wine "$user_folder/uninstall.exe" /S "_?=$user_windows_folder"
removed "$user_folder" "$user_shortcut" "$user_key"
installed "$folder" 'C:\Program Files\Velmora' "$shortcut" "$key"
rm "$user_folder/uninstall.exe"
rmdir "$user_folder"
wine "$folder/uninstall.exe" /S
wineserver -w
removed "$folder" "$shortcut" "$key"
[ ! -e "$folder" ] || fail "Program Files\\Velmora reste"
echo "installateur $version : installé pour tous et pour l'utilisateur, essayé et désinstallé" \
  "(fenêtre incluse : $has_window)"
