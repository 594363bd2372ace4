# SPDX-License-Identifier: MIT
# Sourced by the scripts that need a private X display. xvfb_start FOLDER starts Xvfb (1024 x 768,
# 24 bits, no TCP), which picks a free display number itself and writes it to FOLDER/display once
# it is ready (its output goes to FOLDER/xvfb.log); sets xvfb_pid and exports DISPLAY. Returns 1
# when the display is not ready within ten seconds.
xvfb_pid=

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
