# SPDX-License-Identifier: MIT
# Sourced by the scripts that run Windows window programs under wine. wine_desktop_start FOLDER
# starts a private X display (Xvfb) with a window manager (openbox), so that focus and activation
# behave as on a desktop, and sets up a fresh wine prefix in FOLDER; wine_desktop_stop ends the
# wine server, the window manager and the display. Exports DISPLAY, WINEPREFIX, WINEDEBUG,
# WINEDLLOVERRIDES and HOME. wine runs in French (LANG, LC_ALL fr_FR.UTF-8, which scripts/setup.sh
# creates), so that its own dialogs read as on a French Windows.
source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
desktop_wm_pid=

wine_desktop_start() {
  local folder=$1 tool
  for tool in wine wineserver Xvfb openbox; do
    command -v "$tool" >/dev/null || { echo "$tool manque (scripts/setup.sh l'installe)" >&2; return 1; }
  done
  export WINEPREFIX=$folder/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" HOME=$folder
  export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8
  xvfb_start "$folder" || { echo "Xvfb n'a pas démarré" >&2; return 1; }
  wm_start "$folder" || { echo "openbox n'a pas démarré" >&2; return 1; }
  desktop_wm_pid=$wm_pid
  timeout 180 wineboot -i >/dev/null 2>&1 || { echo "wineboot a échoué" >&2; return 1; }
}

wine_desktop_stop() {
  wineserver -k 2>/dev/null || true
  [ -n "$desktop_wm_pid" ] && kill "$desktop_wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
}
