#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end check of the real program on its own X servers (Xvfb):
#   bare     no window manager: the window has no frame and sits where it asks to be;
#   openbox  under a window manager (Debian's openbox), as on a desktop: the outer rectangle (frame
#            included) is 326 x 356 at (248, 122) from the first time the window is seen; a mouse
#            drag of the bottom-right corner and of the left edge (xdotool) leaves it 326 x 356 with
#            its title bar on the screen; maximise, full screen asked twice and a pager's resize
#            (wmctrl) leave it 326 x 356 at its place, neither maximised nor full screen;
#            Ctrl+C puts the picture on the clipboard, where another program (xclip) reads it as PNG
#            and as SVG with exactly its pixels; a name ending in .png typed into the save dialog
#            gives a PNG file with exactly its pixels; a PNG that another program (xclip) puts on
#            the clipboard is read with Ctrl+V; at QT_SCALE_FACTOR=2 (652 x 712 device pixels on the
#            1024 x 768 screen) the window, frame included, is whole on the screen;
#   fluxbox, icewm  the other window managers the tests install: the start place, then maximise,
#            full screen asked twice (under icewm once more with its own key, Alt+F11) and a
#            pager's resize, as under openbox;
#   access   under openbox, with a D-Bus session and the accessibility bus (at-spi2-core): what a
#            screen reader finds (python3-pyatspi: every control's role, name and description), and
#            the window used with the keyboard alone: boxes filled with Tab, Enter in a box draws
#            (the picture's description follows), Ctrl+S saves through the dialog, a rejected text
#            opens an alert that Enter closes, Ctrl+O reads the file whose name is typed into the
#            open dialog.
# After each step a screenshot of the picture area (280 x 140 at (16, 80) in the client area) is
# compared pixel by pixel with the picture velmora-cli draws for 0 0 0.
# Usage: tests/window/e2e.sh [BUILD_DIR]   (default: build/dev)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/dev}
app=$build/faces/qt/velmora
cli=$build/faces/cli/velmora-cli
for tool in Xvfb xwd xwininfo xprop compare openbox fluxbox icewm xdotool wmctrl xclip rsvg-convert dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool manque (scripts/setup.sh l'installe)" >&2; exit 1; }
done

work=$(mktemp -d)
# A home of its own: Qt's settings (the file dialog's) go there.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME"
pids=()
wms=()
passed=0
failed=0
cleanup() {
  # The window managers are killed outright: fluxbox may hang for ever in its handler of SIGTERM
  # (seen here: blocked on a lock), and then the wait below would never end.
  for pid in "${wms[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source tests/window/xvfb.sh
# Starts a new Xvfb and makes it the display.
start_display() {
  local started=yes
  xvfb_start "$work" || started=
  pids+=("$xvfb_pid")
  [ -n "$started" ] || { echo "e2e: Xvfb n'a pas démarré" >&2; cat "$work/xvfb.log" >&2; exit 1; }
}

start_wm() {  # COMMAND...
  # fluxbox's Debian style sets a wallpaper through fbsetbg, which, without the viewer it looks
  # for, opens a message box in the middle of the screen, over the window: no wallpaper.
  if [ "$1" = fluxbox ]; then
    mkdir -p "$HOME/.fluxbox"
    echo "background: none" >"$HOME/.fluxbox/overlay"
  fi
  wm_start "$work" "$@" || { echo "e2e: $1 n'a pas démarré" >&2; exit 1; }
  wms+=("$wm_pid")
}

# The client window of Velmora (empty while it is not shown).
client_window() {
  xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -n1 || true
}

# Sets outer (WxH+X+Y, frame included) and client_x/client_y for the window $1.
measure() {
  local info frame
  info=$(xwininfo -id "$1")
  client_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  client_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  local width height left=0 right=0 top=0 bottom=0
  width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  frame=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null || true)
  if [[ $frame == *=* ]]; then
    read -r left right top bottom < <(sed 's/.*= //; s/,//g' <<<"$frame")
  fi
  outer="$((width + left + right))x$((height + top + bottom))+$((client_x - left))+$((client_y - top))"
}

# Number of pixels of the picture area on screen that differ from velmora-cli's picture ($1, by
# default that of 0 0 0).
picture_difference() {
  xwd -root -silent -out "$work/screen.xwd"
  compare -metric AE "xwd:$work/screen.xwd[280x140+$((client_x + 16))+$((client_y + 80))]" \
    "${1:-$work/expected.bmp}" null: 2>&1 | awk '{print $1}' || true
}

report() {  # NAME OK DETAIL
  if [ "$2" = ok ]; then
    echo "e2e: $1 : $3"
    passed=$((passed + 1))
  else
    echo "e2e: ÉCHEC $1 : $3" >&2
    failed=$((failed + 1))
  fi
}

# Waits until the window shows the picture at the expected outer rectangle; every rectangle seen
# on the way must be that one too (the window is never shown at another size or place).
check_start() {  # NAME
  local id seen=() difference=
  for _ in $(seq 150); do
    kill -0 "$app_pid" 2>/dev/null || { report "$1" fail "velmora s'est arrêté : $(cat "$work/app.log")"; return; }
    id=$(client_window)
    if [ -n "$id" ]; then
      measure "$id"
      [[ " ${seen[*]} " == *" $outer "* ]] || seen+=("$outer")
      if [ "$outer" = "326x356+248+122" ]; then
        difference=$(picture_difference)
        [ "$difference" = 0 ] && break
      fi
    fi
    sleep 0.05
  done
  if [ "${seen[*]}" = "326x356+248+122" ] && [ "$difference" = 0 ]; then
    report "$1" ok "fenêtre 326x356+248+122 dès le début, image identique à velmora-cli draw 0 0 0"
  else
    report "$1" fail "rectangles vus : ${seen[*]:-aucun}, pixels différents : ${difference:-non mesuré}"
  fi
}

# Waits until the window has kept the same outer rectangle and the same state for a second (at
# most fifteen seconds): the window manager and the program have both answered the last request.
settle() {
  local id last= now same=0
  for _ in $(seq 150); do
    id=$(client_window)
    if [ -n "$id" ]; then
      measure "$id"
      now="$outer $(xprop -id "$id" _NET_WM_STATE 2>/dev/null || true)"
      if [ "$now" = "$last" ]; then
        same=$((same + 1))
        [ "$same" -ge 10 ] && return
      else
        same=0
        last=$now
      fi
    fi
    sleep 0.1
  done
}

# After an action: the outer size is 326 x 356, the title bar on the screen, the picture exact.
check_after() {  # NAME EXPECTED_CORNER(+X+Y or empty: any on-screen corner)
  local id difference=
  settle
  for _ in $(seq 40); do
    id=$(client_window)
    if [ -n "$id" ]; then
      measure "$id"
      local corner=${outer#326x356}
      if [ "$corner" != "$outer" ] && { [ -z "$2" ] || [ "$corner" = "$2" ]; } &&
        [ "${corner#+-}" = "$corner" ] && [[ $corner != *+-* ]]; then
        difference=$(picture_difference)
        [ "$difference" = 0 ] && break
      fi
    fi
    sleep 0.1
  done
  if [ "$difference" = 0 ]; then
    report "$1" ok "fenêtre $outer, image identique"
  else
    report "$1" fail "fenêtre ${outer:-introuvable}, pixels différents : ${difference:-non mesuré}"
  fi
}

# wmctrl acts on the window; once it has settled, check_after with the corner it had before.
check_back_after_wmctrl() {  # NAME WMCTRL_ARGUMENT...
  measure "$(client_window)"
  local before=${outer#326x356}
  wmctrl -r Velmora "${@:2}"
  check_after "$1" "$before"
}

# The window manager lists the window neither maximised nor full screen.
check_state() {  # NAME
  local state
  state=$(xprop -id "$(client_window)" _NET_WM_STATE 2>/dev/null || true)
  if [[ $state == *MAXIMIZED* || $state == *FULLSCREEN* ]]; then
    report "$1" fail "$state"
  else
    report "$1" ok "ni agrandie ni plein écran"
  fi
}

# What another program or the user asks of the window manager: maximise, full screen twice, a
# pager's resize; the window stays whole, 326 x 356, at its place.
check_requests() {  # WM
  local n
  wmctrl -r Velmora -b add,maximized_vert,maximized_horz
  check_after "$1, agrandie (wmctrl)" ""
  check_state "$1, agrandie : état"
  for n in 1 2; do
    check_back_after_wmctrl "$1, plein écran n° $n (wmctrl) puis retour" -b add,fullscreen
    check_state "$1, plein écran n° $n : état"
  done
  check_back_after_wmctrl "$1, redimensionnée par un autre programme (wmctrl -e)" -e 0,-1,-1,600,500
}

start_app() {
  QT_QPA_PLATFORM=xcb "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
}

"$cli" draw -o "$work/expected.bmp" 0 0 0

# Without a window manager.
start_display
start_app
check_start "sans gestionnaire de fenêtres"
kill "$app_pid"

# Under openbox.
start_display
start_wm openbox --sm-disable
start_app
check_start "openbox, au départ"
id=$(client_window)

# Ctrl+C, then another program takes the picture from the clipboard, as PNG and as SVG.
# Pixels of the clipboard's PNG, or of its SVG once rendered, that differ from the picture.
clipboard_difference() {  # TYPE
  local file=$work/clipboard
  xclip -selection clipboard -t "$1" -o >"$file" 2>/dev/null || { echo "absent"; return; }
  if [ "$1" = image/svg+xml ]; then
    rsvg-convert -o "$file.png" "$file" 2>/dev/null || { echo "illisible"; return; }
    file=$file.png
  fi
  compare -metric AE "$file" "$work/expected.bmp" null: 2>&1 | awk '{print $1}' || true
}
xdotool windowactivate --sync "$id" key --clearmodifiers ctrl+c
sleep 0.3
png_difference=$(clipboard_difference image/png)
svg_difference=$(clipboard_difference image/svg+xml)
if [ "$png_difference" = 0 ] && [ "$svg_difference" = 0 ]; then
  report "openbox, Ctrl+C" ok "presse-papiers lu par xclip : PNG et SVG identiques à l'image"
else
  report "openbox, Ctrl+C" fail "pixels différents : PNG ${png_difference:-?}, SVG ${svg_difference:-?}"
fi

# « Enregistrer », then a name ending in .png typed into the dialog and Return: a PNG file with
# exactly the picture's pixels.
xdotool mousemove $((client_x + 16 + 60)) $((client_y + 272 + 12)) click 1
dialog=
for _ in $(seq 50); do
  dialog=$(xdotool search --onlyvisible --name '^Enregistrer sous' 2>/dev/null | head -n1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
if [ -n "$dialog" ]; then
  xdotool windowactivate --sync "$dialog" key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$work/saved.png"
  xdotool key Return
  for _ in $(seq 50); do [ -s "$work/saved.png" ] && break; sleep 0.1; done
fi
magic=$(head -c 8 "$work/saved.png" 2>/dev/null | od -An -tx1 | tr -d ' \n' || true)
png_difference=$(compare -metric AE "$work/saved.png" "$work/expected.bmp" null: 2>&1 | awk '{print $1}' || true)
if [ "$magic" = 89504e470d0a1a0a ] && [ "$png_difference" = 0 ]; then
  report "openbox, enregistrer sous un nom .png" ok "fichier PNG, image identique"
else
  report "openbox, enregistrer sous un nom .png" fail "dialogue ${dialog:-absent}, début ${magic:-vide}, pixels différents : ${png_difference:-?}"
fi
measure "$id"

# A drag of the bottom-right corner (the frame's last pixel) towards the bottom right.
measure "$id"
xdotool mousemove 573 477 mousedown 1 mousemove 620 530 mousemove 700 600 mouseup 1
sleep 0.3
check_after "openbox, coin inférieur droit tiré" "+248+122"

# A drag of the left edge to the left.
xdotool mousemove 248 300 mousedown 1 mousemove 200 300 mousemove 150 300 mouseup 1
sleep 0.3
check_after "openbox, bord gauche tiré" ""

check_requests openbox

# Another program puts a picture on the clipboard; Ctrl+V reads it: the picture of its numbers.
"$cli" draw -o "$work/789.png" 7 8 9
"$cli" draw -o "$work/789.bmp" 7 8 9
xclip -quiet -selection clipboard -t image/png -i "$work/789.png" >/dev/null 2>&1 &
pids+=($!)
sleep 0.3
xdotool windowactivate --sync "$id" key --clearmodifiers ctrl+v
measure "$id"
for _ in $(seq 50); do
  difference=$(picture_difference "$work/789.bmp")
  [ "$difference" = 0 ] && break
  sleep 0.1
done
report "openbox, Ctrl+V d'une image de xclip" "$([ "$difference" = 0 ] && echo ok)" "pixels différents avec velmora-cli draw 7 8 9 : $difference"

# At twice the scale the window is moved to fit the screen; its frame, whose sides are odd numbers
# of device pixels under openbox, must end on the screen, its last row and column included.
kill "$app_pid"
QT_SCALE_FACTOR=2 start_app
for _ in $(seq 100); do id=$(client_window); [ -n "$id" ] && break; sleep 0.05; done
sleep 0.5
measure "${id:-0}"
read -r width height left top < <(sed 's/[x+]/ /g' <<<"$outer")
if [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le 1024 ] && [ $((top + height)) -le 768 ] &&
  [ "$width" -ge 650 ] && [ "$height" -ge 710 ]; then
  report "openbox, à l'échelle 2" ok "fenêtre $outer entière sur l'écran 1024x768"
else
  report "openbox, à l'échelle 2" fail "fenêtre $outer hors de l'écran 1024x768"
fi

# Under the other window managers the tests install, each on a display of its own. icewm also
# takes its own key for full screen (Alt+F11).
for wm in fluxbox icewm; do
  kill "$app_pid"
  start_display
  start_wm "$wm"
  start_app
  check_start "$wm, au départ"
  check_requests "$wm"
  if [ "$wm" = icewm ]; then
    measure "$(client_window)"
    corner=${outer#326x356}
    xdotool windowactivate --sync "$(client_window)" key --clearmodifiers alt+F11
    check_after "icewm, plein écran (Alt+F11) puis retour" "$corner"
    check_state "icewm, plein écran (Alt+F11) : état"
  fi
done

# With a screen reader's eyes, and the keyboard alone: a new display, a D-Bus session of its own
# (the accessibility bus starts on demand and ends with it), Qt's accessibility always on.
kill "$app_pid"
start_display
start_wm openbox --sm-disable
read -r dbus_address dbus_pid < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 | paste -sd' ')
pids+=("$dbus_pid")
export DBUS_SESSION_BUS_ADDRESS=$dbus_address
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app
spoken() { tests/window/atspi-dump.py velmora 2>/dev/null || true; }
says() { spoken | grep -qFx -- "$1"; }
expect_said() {  # NAME LINE...: every line is in what AT-SPI gives, within 15 s
  local name=$1 line missing=
  shift
  for _ in $(seq 75); do
    missing=
    for line in "$@"; do says "$line" || { missing=$line; break; }; done
    [ -z "$missing" ] && break
    sleep 0.2
  done
  if [ -z "$missing" ]; then report "$name" ok "$# lignes lues par AT-SPI"; else report "$name" fail "absent : « $missing » ; lu : $(spoken | paste -sd'|')"; fi
}
tab=$'\t'
box_description="Nombre entier, en décimal ou en hexadécimal (\$FF, 0xFF)"
expect_said "accès, rôles, noms et descriptions" \
  "image${tab}code-barres${tab}Code-barres des nombres 0, 0 et 0" \
  "push button${tab}Dessiner Velmora${tab}Dessine le code-barres des trois nombres" \
  "push button${tab}Enregistrer${tab}Enregistre le code-barres dans un fichier" \
  "text${tab}nombre 1${tab}$box_description" \
  "text${tab}nombre 2${tab}$box_description" \
  "text${tab}nombre 3${tab}$box_description" \
  "label${tab}nombre 1${tab}" "label${tab}nombre 2${tab}" "label${tab}nombre 3${tab}" \
  "image${tab}logo Velmora${tab}" "label${tab}© Velmora${tab}"
unnamed=$(spoken | awk -F'\t' '$2 == ""' | wc -l)
[ "$unnamed" = 0 ] || report "accès, contrôles sans nom" fail "$unnamed"

# Keyboard only: Tab to the left box (Tab selects a box's text), type, Tab, type, Tab, type, Enter.
id=$(client_window)
xdotool windowactivate --sync "$id"
xdotool key Tab Tab && xdotool type 1 && xdotool key Tab && xdotool type 2 && xdotool key Tab && xdotool type 3
xdotool key Return
"$cli" draw -o "$work/123.bmp" 1 2 3
expect_said "clavier : Entrée dans une case dessine, description suivie" \
  "image${tab}code-barres${tab}Code-barres des nombres 1, 2 et 3"
measure "$id"
difference=$(picture_difference "$work/123.bmp")
report "clavier : image 1 2 3" "$([ "$difference" = 0 ] && echo ok)" "pixels différents : $difference"

# Ctrl+S from the box: the save dialog, a name typed, Enter.
xdotool key ctrl+s
sleep 1
xdotool type -- "$work/clavier"
xdotool key Return
for _ in $(seq 50); do cmp -s "$work/clavier.bmp" "$work/123.bmp" && break; sleep 0.2; done
if cmp -s "$work/clavier.bmp" "$work/123.bmp"; then
  report "clavier : Ctrl+S enregistre" ok "clavier.bmp identique à velmora-cli draw 1 2 3"
else
  report "clavier : Ctrl+S enregistre" fail "clavier.bmp absent ou différent"
fi

# A rejected text: an alert with its text, closed with Enter; the description stays.
sleep 0.5
xdotool key ctrl+a && xdotool type x && xdotool key Return
expect_said "clavier : texte refusé lu comme une alerte" \
  "alert${tab}Velmora${tab}" "label${tab}'x' n'est pas une valeur entière correcte.${tab}"
xdotool key Return
sleep 0.5
if says "image${tab}code-barres${tab}Code-barres des nombres 1, 2 et 3" && ! spoken | grep -q "^alert"; then
  report "clavier : Entrée ferme l'alerte" ok "description gardée"
else
  report "clavier : Entrée ferme l'alerte" fail "$(spoken | paste -sd'|')"
fi

# Ctrl+O: the open dialog, a file's name typed, Enter; the boxes take its numbers and it is drawn.
"$cli" draw -o "$work/456.png" 4 5 6
"$cli" draw -o "$work/456.bmp" 4 5 6
xdotool key ctrl+o
sleep 1
xdotool type -- "$work/456.png"
# Enter first closes the list of names that match what was typed, where the dialog shows one.
for _ in 1 2; do
  xdotool key Return
  sleep 0.5
  xdotool search --onlyvisible --name '^Ouvrir une image' >/dev/null 2>&1 || break
done
expect_said "clavier : Ctrl+O lit le fichier choisi" \
  "image${tab}code-barres${tab}Code-barres des nombres 4, 5 et 6"
measure "$id"
difference=$(picture_difference "$work/456.bmp")
report "clavier : Ctrl+O, image 4 5 6" "$([ "$difference" = 0 ] && echo ok)" "pixels différents : $difference"

echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ] || { cat "$work/app.log" >&2; exit 1; }
