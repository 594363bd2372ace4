#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under wine for the tests: wine-run.sh PREFIX PROGRAM [ARGUMENT...]
#
# The wine prefix is VELMORA_WINEPREFIX when set (test.sh gives each run a fresh one), PREFIX
# otherwise; it is set up on first use, once, whatever the number of tests starting at the same
# time. wine's own messages are silenced, and no display is used: these programs need none. The
# wine server stays up for a minute after the last program ends (tests/wine/end-wineserver.sh ends
# it at the end of a test run), so that each test does not pay wine's start-up of some seconds.
set -eu
prefix=${VELMORA_WINEPREFIX:-$1}
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$prefix"
(
  flock 9
  # (The lock is not handed down: the wine server started here would keep it.)
  [ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1 </dev/null 9>&-
  # A wine server that starts also starts wine's own background programs, which inherit the
  # standard streams of the program that caused it and would hold a test's output pipe open until
  # they end. Start the server and them here, on no stream of the tests.
  if wineserver -p60 2>/dev/null 9>&-; then
    wineboot >/dev/null 2>&1 </dev/null 9>&-
  fi
) 9>"$prefix.lock"
exec wine "$@"
