#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file of the project names its licence in its first lines. Prints the files that do
# not and exits 1 when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=0
while IFS= read -r file; do
  case "$file" in
    *.cpp|*.h|*.inc|*.c|*.in|*.sh|*CMakeLists.txt|*.cmake|*.nsi|*.rc|*.manifest|*.desktop|*.bash-completion|.ci/run) ;;
    *) continue ;;
  esac
  case "$file" in doc/changelog.in) continue ;; esac  # Debian changelog: no comment syntax
  if ! head -n 5 "$file" | grep -q 'SPDX-License-Identifier: MIT'; then
    echo "sans ligne SPDX : $file" >&2
    missing=1
  fi
done < <(git ls-files)
exit "$missing"
