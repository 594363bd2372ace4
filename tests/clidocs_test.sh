#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# velmora-cli's manual page and bash completion, as the build wrote them from the program's tables,
# name every command and option its help names, and the page shows no stray roff escape; the README
# quotes the limits the program has.
# Usage: tests/clidocs_test.sh VELMORA_CLI_DOCS VELMORA_CLI GENERATED_DIR SOURCE_DIR
set -uo pipefail
docs=$1
cli=$2
generated=$3
source_dir=$4
page=$generated/velmora-cli.1
completion=$generated/velmora-cli.bash-completion
failed=0
for command in $("$docs" <(echo '@COMMAND_NAMES@') /dev/stdout); do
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
# The page as man shows it: the only backslashes are those of the escapes it quotes (\n, \x1b), no
# roff escape is left over in the text ("«\ ;"), and groff has no warning.
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>&1)
if grep -q 'warning' <<<"$rendered"; then
  echo "clidocs: groff signale un défaut de $page :"
  grep 'warning' <<<"$rendered"
  failed=1
fi
if grep -qE '\\([^nx]|$)' <<<"$rendered"; then
  echo "clidocs: $page montre une séquence d'échappement :"
  grep -E '\\([^nx]|$)' <<<"$rendered"
  failed=1
fi
if grep -q '@[A-Z_]*@' "$page" "$completion"; then
  echo "clidocs: un fait non remplacé reste dans $page ou $completion"
  failed=1
fi
read -r scale dpi width height < <("$docs" <(echo '@MAX_SCALE@ @MAX_DPI@ @MAX_PICTURE@') /dev/stdout |
  tr -d '×')
for quoted in "(1 to $scale)" "(1 to $dpi pixels per inch)" "$width × $height"; do
  grep -qF -- "$quoted" "$source_dir/README.md" ||
    { echo "clidocs: le README ne dit pas « $quoted »"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "clidocs: page de manuel, complétion et README à jour"
exit "$failed"
