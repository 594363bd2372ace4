#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# velmora-cli's manual page and bash completion name every command and option its help names, so
# that an option added to the program is not forgotten there.
# Usage: tests/clidocs_test.sh VELMORA_CLI SOURCE_DIR
set -uo pipefail
cli=$1
source_dir=$2
page=$source_dir/doc/velmora-cli.1.in
completion=$source_dir/resources/velmora-cli.bash-completion
failed=0
for command in pattern draw batch decode; do
  help=$("$cli" "$command" --help 2>&1) || true
  grep -q "$command" "$page" || { echo "clidocs: la commande $command manque dans $page"; failed=1; }
  grep -q "$command" "$completion" || { echo "clidocs: la commande $command manque dans $completion"; failed=1; }
  for option in $(grep -oE -- '(^|[ [,])--?[a-z][a-z-]*' <<<"$help" | grep -oE -- '--?[a-z][a-z-]*' | sort -u); do
    escaped=${option//-/\\\\-}
    grep -qE -- "(^|[^a-z\\\\-])$escaped([^a-z-]|$)" "$page" ||
      { echo "clidocs: l'option $option manque dans $page"; failed=1; }
    grep -qE -- "(^|[ \"])$option([ \"]|$)" "$completion" ||
      { echo "clidocs: l'option $option manque dans $completion"; failed=1; }
  done
done
[ "$failed" -eq 0 ] && echo "clidocs: page de manuel et complétion à jour"
exit "$failed"
