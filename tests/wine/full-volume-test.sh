#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# velmora-cli.exe saving on a full volume: a small tmpfs, which wine shows under drive Z:. Each
# failed save says the file and the reason, keeps the file that was there and leaves no temporary
# file behind, however many saves fail.
# Usage: tests/wine/full-volume-test.sh WINE_RUN PREFIX VELMORA_CLI_EXE
# Needs the right to mount a file system (root); exits with 77 (skipped) without it.
set -uo pipefail
run=$1
prefix=$2
cli=$3
volume=$(mktemp -d "${TMPDIR:-/tmp}/velmora-full.XXXXXX")
cleanup() {
  umount "$volume" 2>/dev/null
  rmdir "$volume"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=96k tmpfs "$volume" 2>/dev/null; then
  echo "full-volume : pas le droit de monter un système de fichiers ici"
  exit 77
fi
head -c 60000 /dev/zero >"$volume/old.bmp"
windows=Z:${volume//\//\\}
failed=0
for name in new.bmp new.bmp old.bmp; do
  "$run" "$prefix" "$cli" draw -o "$windows\\$name" 1 2 3 >"$volume.out" 2>"$volume.err" </dev/null
  status=$?
  expected="velmora-cli: Impossible de créer le fichier $windows\\$name : disque plein."
  if [ "$status" -ne 1 ] || [ "$(cat "$volume.err")" != "$expected" ]; then
    echo "full-volume : $name : code $status, « $(cat "$volume.err") » au lieu de « $expected »"
    failed=1
  fi
  left=$(ls -A "$volume")
  if [ "$left" != old.bmp ] || ! cmp -s "$volume/old.bmp" <(head -c 60000 /dev/zero); then
    echo "full-volume : après $name, le volume contient : $left"
    failed=1
  fi
done
rm -f "$volume.out" "$volume.err"
[ "$failed" -eq 0 ] && echo "full-volume : trois échecs, l'ancien fichier intact, aucun fichier temporaire"
exit "$failed"
