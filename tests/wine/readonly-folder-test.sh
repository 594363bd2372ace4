#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# velmora-cli.exe saving into a folder with the read-only attribute, which wine gives a folder
# without write permission: refused with the message a Linux user gets, before anything is made
# in it, for a new file as for one replaced. A folder whose look Explorer customises (it holds a
# desktop.ini: Documents, Pictures, the Desktop carry the attribute for that alone) is written as
# usual; that part needs root, for whom the folder's permission does not stop wine writing.
# Usage: tests/wine/readonly-folder-test.sh WINE_RUN PREFIX VELMORA_CLI_EXE
set -uo pipefail
run=$1
prefix=$2
cli=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-readonly.XXXXXX")
cleanup() {
  chmod -R u+w "$work"
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/locked" "$work/customised"
printf 'old' >"$work/locked/old.bmp"
printf '[.ShellClassInfo]\r\n' >"$work/customised/desktop.ini"
chmod 555 "$work/locked" "$work/customised"
windows=Z:${work//\//\\}
failed=0
fail() {
  echo "readonly-folder : $*"
  failed=1
}

for name in new.bmp old.bmp; do
  target="$windows\\locked\\$name"
  "$run" "$prefix" "$cli" draw -o "$target" 1 2 3 >"$work.out" 2>"$work.err" </dev/null
  status=$?
  expected="velmora-cli: Impossible de créer le fichier $target : permission refusée."
  if [ "$status" -ne 1 ] || [ "$(cat "$work.err")" != "$expected" ]; then
    fail "$name : code $status, « $(cat "$work.err") » au lieu de « $expected »"
  fi
  left=$(ls -A "$work/locked" | tr '\n' ' ')
  if [ "$left" != "old.bmp " ] || [ "$(cat "$work/locked/old.bmp")" != old ]; then
    fail "après $name, le dossier contient : $left"
  fi
done

if [ "$(id -u)" = 0 ]; then
  target="$windows\\customised\\new.bmp"
  if ! "$run" "$prefix" "$cli" draw -o "$target" 1 2 3 >"$work.out" 2>"$work.err" </dev/null ||
    [ ! -s "$work/customised/new.bmp" ]; then
    fail "dossier personnalisé (desktop.ini) : « $(cat "$work.err") »"
  fi
fi
rm -f "$work.out" "$work.err"
[ "$failed" -eq 0 ] && echo "readonly-folder : dossier en lecture seule refusé sans rien y écrire"
exit "$failed"
