#!/bin/sh
# SPDX-License-Identifier: MIT
# Ends the wine server of the tests' prefix (see wine-run.sh): end-wineserver.sh PREFIX
prefix=${VELMORA_WINEPREFIX:-$1}
[ -d "$prefix" ] || exit 0
WINEPREFIX="$prefix" wineserver -k 2>/dev/null
WINEPREFIX="$prefix" wineserver -w 2>/dev/null
exit 0
