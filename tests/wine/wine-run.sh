#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under wine for the tests: wine-run.sh PREFIX PROGRAM [ARGUMENT...]
#
# The wine prefix is VELMORA_WINEPREFIX when set (test.sh gives each run a fresh one), PREFIX
# otherwise; it is set up on first use, once, whatever the number of tests starting at the same
# time. wine's own messages are silenced, and no display is used: these programs need none. The
# wine server stays up for a minute after the last program ends (tests/wine/end-wineserver.sh ends
# it at the end of a test run), so each test does not pay wine's start-up of some seconds again.
set -eu
prefix=${VELMORA_WINEPREFIX:-$1}
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    [ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1
  ) 9>"$prefix.lock"
fi
wineserver -p60 2>/dev/null || true
exec wine "$@"
