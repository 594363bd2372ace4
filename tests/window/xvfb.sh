# SPDX-License-Identifier: MIT
# Sourced by the scripts that need a private X display. xvfb_start FOLDER starts Xvfb (1024 x 768,
# 24 bits, no TCP), which picks a free display number itself and writes it to FOLDER/display once
# it is ready (its output goes to FOLDER/xvfb.log); sets xvfb_pid and exports DISPLAY. Returns 1
# when the display is not ready within ten seconds.
# wm_start FOLDER [COMMAND...] starts a window manager (openbox by default) on that display and
# waits until it has taken the screen (_NET_SUPPORTING_WM_CHECK on the root window); on a slow or
# loaded machine a start that has not taken the screen within twenty seconds is tried once more.
# Sets wm_pid; its output goes to FOLDER/wm.log, shown when both tries fail (return 1).
xvfb_pid=
wm_pid=

xvfb_start() {
  local folder=$1 _
  : >"$folder/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    sleep 0.1
  done
  [ -s "$folder/display" ] || return 1
  export DISPLAY=":$(head -n1 "$folder/display")"
}

wm_start() {
  local folder=$1 _ try
  shift
  [ $# -gt 0 ] || set -- openbox --sm-disable
  for try in 1 2; do
    "$@" >"$folder/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 200); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    # Killed outright: a window manager may hang in its own handler of SIGTERM (fluxbox does).
    kill -KILL "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    echo "$1 n'a pas pris l'écran $DISPLAY (essai $try) :" >&2
    cat "$folder/wm.log" >&2
  done
  return 1
}
