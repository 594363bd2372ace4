#!/usr/bin/env bash
# End-to-end check of the real program. Starts its own X server (Xvfb, no window manager, so the
# window has no frame and sits where it asks to be), runs velmora on it, waits for the window at
# (248, 122) with the size 326 x 356, takes screenshots, and compares the picture area (280 x 140 at
# (16, 80) in the window) pixel by pixel with the picture velmora-cli draws for 0 0 0.
# Usage: tests/window/e2e.sh [BUILD_DIR]   (default: build/dev)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/dev}
app=$build/app/velmora
cli=$build/cli/velmora-cli
for tool in Xvfb xwd xwininfo compare; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool manque (scripts/setup.sh l'installe)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to descriptor 3 once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "e2e: Xvfb n'a pas démarré" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

"$cli" draw -o "$work/expected.bmp" 0 0 0
QT_QPA_PLATFORM=xcb "$app" >"$work/app.log" 2>&1 &
app_pid=$!

geometry= difference=
for _ in $(seq 150); do
  kill -0 "$app_pid" 2>/dev/null || { echo "e2e: velmora s'est arrêté" >&2; cat "$work/app.log" >&2; exit 1; }
  if info=$(xwininfo -name Velmora 2>/dev/null); then
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    geometry="${width}x${height}+${x}+${y}"
    if [ "$geometry" = "326x356+248+122" ]; then
      xwd -root -silent -out "$work/screen.xwd"
      difference=$(compare -metric AE "xwd:$work/screen.xwd[280x140+$((x + 16))+$((y + 80))]" \
        "$work/expected.bmp" null: 2>&1 | awk '{print $1}') || true
      if [ "$difference" = 0 ]; then
        echo "e2e: fenêtre $geometry, image identique à velmora-cli draw 0 0 0"
        echo "e2e: 1 passed, 0 failed"
        exit 0
      fi
    fi
  fi
  sleep 0.2
done
echo "e2e: fenêtre ${geometry:-introuvable}, pixels différents : ${difference:-non mesuré}" >&2
cat "$work/app.log" >&2
echo "e2e: 0 passed, 1 failed"
exit 1
