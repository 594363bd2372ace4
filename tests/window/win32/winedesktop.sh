# SPDX-License-Identifier: MIT
# Sourced by the scripts that run Windows window programs under wine. wine_desktop_start FOLDER
# starts a private X display (Xvfb) with a window manager (openbox), so that focus and activation
# behave as on a desktop, and sets up a fresh wine prefix in FOLDER; wine_desktop_stop ends the
# wine server, the window manager and the display. Exports DISPLAY, WINEPREFIX, WINEDEBUG,
# WINEDLLOVERRIDES and HOME.
desktop_xvfb_pid= desktop_wm_pid=

wine_desktop_start() {
  local folder=$1 tool
  for tool in wine wineserver Xvfb openbox; do
    command -v "$tool" >/dev/null || { echo "$tool manque (scripts/setup.sh l'installe)" >&2; return 1; }
  done
  export WINEPREFIX=$folder/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" HOME=$folder
  # Xvfb picks a free display number itself and writes it to descriptor 3 once it is ready.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  desktop_xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    sleep 0.1
  done
  [ -s "$folder/display" ] || { echo "Xvfb n'a pas démarré" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$folder/display")"
  openbox --sm-disable >"$folder/openbox.log" 2>&1 &
  desktop_wm_pid=$!
  timeout 180 wineboot -i >/dev/null 2>&1 || { echo "wineboot a échoué" >&2; return 1; }
}

wine_desktop_stop() {
  wineserver -k 2>/dev/null || true
  [ -n "$desktop_wm_pid" ] && kill "$desktop_wm_pid" 2>/dev/null
  [ -n "$desktop_xvfb_pid" ] && kill "$desktop_xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
}
