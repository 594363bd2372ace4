#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end check of velmora.exe under wine, on its own Xvfb display with a window manager
# (openbox), driven by real keyboard and mouse input (xdotool) and observed through windowprobe.exe,
# which asks Windows for window rectangles, texts, focus, the error box and the clipboard. Pictures
# are compared with what velmora-cli.exe draws, pixel for pixel on screen and byte for byte in
# files. Covered: what a screen reader finds (win32accessibility_test.exe, MSAA in its own process),
# a dropped file read (win32reading_test.exe, in its own process), start-up (place, size, boxes,
# focus, picture), a typed draw with Tab and Enter in a box, the error box closed with Enter,
# Ctrl+C, pictures read (Ctrl+C then Ctrl+V, Ctrl+V in a box with text on the clipboard, a bitmap
# alone, a picture without a code, Ctrl+O), Ctrl+P, three saves through the dialog, the second
# with Ctrl+S from a box (placement, ".bmp" added, the remembered name, replacing without a
# question), the third under a ".png" name (a PNG file), the fixed window (resize, move, maximise where it stands and
# restore, full screen and a resize through the window manager, minimise and restore), closing, the
# window at 144 pixels per inch (scaled as a whole, a change of resolution in
# win32accessibility_test.exe), and dark system colours.
# Usage: tests/window/win32/e2e.sh [BUILD_DIR]   (default: build/windows)
set -euo pipefail
cd "$(dirname "$0")/../../.."
build=$(realpath "${1:-build/windows}")
app=$build/faces/win32/velmora.exe
probe_exe=$build/tests/window/win32/windowprobe.exe
cli=$build/faces/cli/velmora-cli.exe
access_test=$build/tests/win32accessibility_test.exe
reading_test=$build/tests/win32reading_test.exe
for tool in xdotool xwd compare convert wmctrl; do
  command -v "$tool" >/dev/null || { echo "e2e-win32: $tool manque (scripts/setup.sh l'installe)" >&2; exit 1; }
done
for file in "$app" "$probe_exe" "$cli" "$access_test" "$reading_test"; do
  [ -f "$file" ] || { echo "e2e-win32: $file manque (cmake --build --preset windows)" >&2; exit 1; }
done

source tests/window/win32/winedesktop.sh
work=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  wine_desktop_stop
  rm -rf "$work"
}
trap cleanup EXIT

passed=0 failed=0
pass() { passed=$((passed + 1)); echo "ok   $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1${2:+ : $2}" >&2; }
probe() { wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }

# until SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds; false after SECONDS.
until_true() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
output_is() { local want=$1; shift; [ "$("$@")" = "$want" ]; }
probe_is() { local want=$1; shift; [ "$(probe "$@")" = "$want" ]; }
boxes() { for box in code_decimal3 code_decimal2 code_decimal1; do probe text "$box"; done | paste -sd ' '; }
no_errorbox() { ! probe errorbox >/dev/null; }
has_savedialog() { probe savedialog >/dev/null; }

# The picture shown (280 x 140 at Image1's top-left corner, or DX, DY from it) equals the BMP
# file $1.
picture_is() {
  local x y
  read -r x y _ < <(probe control Image1)
  xwd -root -silent -out "$work/screen.xwd"
  [ "$(compare -metric AE "xwd:$work/screen.xwd[280x140+$((x + ${2:-0}))+$((y + ${3:-0}))]" "$1" null: 2>&1)" = 0 ]
}
expect_picture() {  # NAME BMP [DX DY]
  if until_true 10 picture_is "${@:2}"; then pass "$1"; else fail "$1" "image différente de $2"; fi
}
expect() {  # NAME WANT COMMAND...: COMMAND prints WANT within 10 s
  local name=$1 want=$2
  shift 2
  if until_true 10 output_is "$want" "$@"; then pass "$name"; else fail "$name" "« $("$@") » au lieu de « $want »"; fi
}
click() {  # NAME: a left click in the middle of the control
  local x y w h
  read -r x y w h < <(probe control "$1")
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
replace_text() {  # NAME TEXT: click into the box, select its text, type over it
  click "$1"
  xdotool key End shift+Home
  xdotool type -- "$2"
}
# A Windows path typed key by key: xdotool's "type" does not give wine every punctuation sign.
type_path() {
  local path=$1 i char keys=()
  for ((i = 0; i < ${#path}; i++)); do
    char=${path:i:1}
    case $char in
      \\) keys+=(backslash) ;;
      :) keys+=(colon) ;;
      .) keys+=(period) ;;
      -) keys+=(minus) ;;
      _) keys+=(underscore) ;;
      *) keys+=("$char") ;;
    esac
  done
  xdotool key "${keys[@]}"
}
draw_reference() { wine "$cli" draw -o "$1" -- "${@:2}" >/dev/null 2>&1; }

wine_desktop_start "$work" || exit 1
draw_reference "$work/000.bmp" 0 0 0
draw_reference "$work/123.bmp" 1 2 3

# What a screen reader finds: names, roles and descriptions through MSAA, the order of the labels.
if wine "$access_test" --gtest_brief=1 >"$work/access.log" 2>&1; then
  pass "MSAA : noms, rôles et descriptions de la table, étiquette juste avant sa case"
else
  fail "MSAA : noms, rôles et descriptions" "$(tr -d '\r' <"$work/access.log" | grep -v '^\[ *OK' | head -n 30)"
fi

# A file dropped on the window (in the test's own process: a drop's memory is its process's own).
if wine "$reading_test" --gtest_brief=1 >"$work/reading.log" 2>&1; then
  pass "fichier déposé : ses nombres tapés et dessinés, sinon la boîte d'erreur nomme le fichier"
else
  fail "fichier déposé" "$(tr -d '\r' <"$work/reading.log" | grep -v '^\[ *OK' | head -n 30)"
fi

# The program's window exists (wine may first have to start its services: up to a minute on a busy
# machine).
window_up() { probe rect >/dev/null; }
start_app() {
  wine "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  until_true 90 window_up || { echo "e2e-win32: la fenêtre n'apparaît pas" >&2; cat "$work/app.log" >&2; exit 1; }
}
start_app

# Start-up: place, size, boxes, focus, picture.
expect "fenêtre à 248,122 en 326 x 356" "248 122 326 356" probe rect
expect "cases à 0" "0 0 0" boxes
expect "focus sur BitBtn1 au départ" BitBtn1 probe focus
read -r _ _ client_width client_height < <(probe client)
expect_picture "image de départ = velmora-cli draw 0 0 0" "$work/000.bmp"

# A typed draw: Tab steps from box to box selecting its text, Enter in a box draws.
replace_text code_decimal3 1
xdotool key Tab && xdotool type 2
xdotool key Tab && xdotool type 3
xdotool key Return
expect_picture "1 2 3 tapés, Entrée dans la case : image = velmora-cli draw 1 2 3" "$work/123.bmp"
expect "Entrée dans la case : le focus y reste" code_decimal1 probe focus
xdotool key Tab
expect "Tab après la case de droite : BitBtn1" BitBtn1 probe focus

# A rejected text: the error box, closed with Enter; the picture stays; the focus comes back.
replace_text code_decimal2 "12 "
click BitBtn1
expect "boîte d'erreur" "$(printf 'Velmora\n%s' "'12 ' n'est pas une valeur entière correcte.")" probe errorbox
xdotool key Return
if until_true 10 no_errorbox; then pass "Entrée ferme la boîte d'erreur"; else fail "Entrée ferme la boîte d'erreur"; fi
expect "focus rendu à BitBtn1" BitBtn1 probe focus
expect_picture "image gardée après le refus" "$work/123.bmp"
replace_text code_decimal2 2
expect "cases 1 2 3" "1 2 3" boxes

# A click into a box does not select its text (Tab does): typing adds to it.
click code_decimal1
xdotool type 4
expect "un clic ne sélectionne pas le texte" 34 probe text code_decimal1
replace_text code_decimal1 3

# Ctrl+C: the picture shown on the clipboard, exactly: as a bitmap, and as the PNG and SVG files
# velmora-cli writes for the same numbers.
click BitBtn1
xdotool key ctrl+c
if until_true 10 probe clipboard "$work/clipboard.bmp" && cmp -s "$work/clipboard.bmp" "$work/123.bmp"; then
  pass "Ctrl+C copie l'image (CF_DIB identique)"
else
  fail "Ctrl+C copie l'image (CF_DIB identique)"
fi
for format in png svg; do
  draw_reference "$work/123.$format" 1 2 3
  mime=PNG
  [ "$format" = svg ] && mime=image/svg+xml
  if probe clipboard "$work/clipboard.$format" "$mime" && cmp -s "$work/clipboard.$format" "$work/123.$format"; then
    pass "Ctrl+C copie l'image en $mime (identique à velmora-cli draw)"
  else
    fail "Ctrl+C copie l'image en $mime (identique à velmora-cli draw)"
  fi
done

# Reading pictures. Ctrl+C then Ctrl+V reads the copied picture back (the boxes changed meanwhile).
replace_text code_decimal3 9
click BitBtn1
xdotool key ctrl+v
expect "Ctrl+C puis Ctrl+V : les mêmes nombres relus" "1 2 3" boxes
expect_picture "Ctrl+C puis Ctrl+V : redessinée" "$work/123.bmp"
# In a box, with a picture and text on the clipboard, Ctrl+V pastes the text; with a bitmap alone
# (CF_DIB) it reads the picture.
draw_reference "$work/456.png" 4 5 6
draw_reference "$work/456.bmp" 4 5 6
probe putclipboard png "$work/456.png" text 78
click code_decimal2
xdotool key End shift+Home
xdotool key ctrl+v
expect "Ctrl+V dans une case, image et texte : le texte collé" "1 78 3" boxes
expect_picture "Ctrl+V dans une case : image gardée" "$work/123.bmp"
probe putclipboard dib "$work/456.bmp"
xdotool key ctrl+v
expect "Ctrl+V dans une case, image seule (CF_DIB) : lue" "4 5 6" boxes
expect_picture "Ctrl+V, image seule : dessinée" "$work/456.bmp"
# A picture without a code: the error box says so, the boxes keep their texts.
convert -size 280x140 xc:white "$work/blanc.png"
probe putclipboard png "$work/blanc.png"
click BitBtn1
xdotool key ctrl+v
expect "Ctrl+V, image sans code : boîte d'erreur" "$(printf 'Velmora\n%s' "Presse-papiers : aucun code Velmora trouvé.")" probe errorbox
xdotool key Return
until_true 10 no_errorbox || true
expect "image sans code : cases gardées" "4 5 6" boxes
# Ctrl+O: the open dialog, then the file chosen read; a file without a code named by its full name.
open_file() {  # PATH (Unix)
  xdotool key ctrl+o
  if until_true 20 has_savedialog; then
    expect "Ctrl+O : « Ouvrir une image… »" "Ouvrir une image…" first_dialog_text
    type_path "Z:${1//\//\\}"
    xdotool key Return
  else
    fail "Ctrl+O ouvre le dialogue"
  fi
}
first_dialog_text() { probe dialogtexts | head -n1; }
open_file "$work/blanc.png"
expect "Ctrl+O, image sans code : boîte d'erreur" "$(printf 'Velmora\n%s' "Z:${work//\//\\}\\blanc.png : aucun code Velmora trouvé.")" probe errorbox
xdotool key Return
until_true 10 no_errorbox || true
open_file "$work/123.png"
expect "Ctrl+O : les nombres de l'image lue" "1 2 3" boxes
expect_picture "Ctrl+O : dessinée" "$work/123.bmp"
click BitBtn1

# Ctrl+P prints: the system's print dialog (wine's here), closed with Escape, or where no printer
# is set up the error box that says so, closed with Enter.
print_answer() {
  if probe savedialog >/dev/null; then echo dialogue; else probe errorbox | tail -n1; fi
}
printed() { [ -n "$(print_answer)" ]; }
xdotool key ctrl+p
if until_true 20 printed && [ "$(print_answer)" = dialogue ]; then
  expect "Ctrl+P ouvre le dialogue « Imprimer »" Imprimer first_dialog_text
  xdotool key Escape
else
  expect "Ctrl+P sans imprimante : boîte d'erreur" "Impossible d'imprimer : aucune imprimante n'est installée." print_answer
  xdotool key Return
fi
until_true 10 no_errorbox || true
expect "Ctrl+P : focus rendu à BitBtn1" BitBtn1 probe focus

# Save through the dialog: centred with a third of the free height above, ".bmp" added, byte for byte the picture shown.
xdotool key Tab
expect "Tab : Button1" Button1 probe focus
xdotool key space
if until_true 20 has_savedialog; then
  read -r _ _ mw mh < <(probe monitor)
  read -r dx dy dw dh < <(probe savedialog)
  if [ "$dx $dy" = "$(( (mw - dw) / 2 )) $(( (mh - dh) / 3 ))" ]; then
    pass "dialogue centré, un tiers de la hauteur libre au-dessus"
  else
    fail "dialogue centré, un tiers de la hauteur libre au-dessus" "$dx,$dy pour $dw x $dh sur $mw x $mh"
  fi
  # wine's own dialog in French, as on a French Windows.
  expect "dialogue en français" "$(printf 'Enregistrer\n&Enregistrer\nAnnuler')" probe dialogtexts
  type_path "Z:${work//\//\\}\\saved"
  xdotool key Return
else
  fail "le dialogue d'enregistrement s'ouvre"
fi
if until_true 20 cmp -s "$work/saved.bmp" "$work/123.bmp"; then pass "enregistré : saved.bmp identique à velmora-cli draw 1 2 3"; else fail "enregistré : saved.bmp identique"; fi
expect "focus rendu à Button1" Button1 probe focus

# A second save, by Ctrl+S from a box, offers the same name and replaces the file without a
# question, cutting it.
head -c 200000 /dev/zero >"$work/saved.bmp"
xdotool key Tab
expect "Tab : code_decimal3" code_decimal3 probe focus
xdotool key ctrl+s
until_true 20 has_savedialog && xdotool key Return
if until_true 20 cmp -s "$work/saved.bmp" "$work/123.bmp"; then pass "Ctrl+S : même nom proposé, fichier remplacé sans question"; else fail "Ctrl+S : même nom proposé, fichier remplacé sans question"; fi
expect "focus rendu à code_decimal3" code_decimal3 probe focus

# A name ending in .png typed over the offered one: a PNG file, the one velmora-cli draws for the
# same numbers.
xdotool key ctrl+s
if until_true 20 has_savedialog; then
  xdotool key End shift+Home
  type_path "Z:${work//\//\\}\\saved.png"
  xdotool key Return
fi
if until_true 20 cmp -s "$work/saved.png" "$work/123.png"; then pass "nom en .png : fichier PNG identique à velmora-cli draw 1 2 3"; else fail "nom en .png : fichier PNG" "$(head -c 4 "$work/saved.png" 2>/dev/null | od -An -c)"; fi

# The size rule: a resize, a move, a maximise, a minimise and restore.
expect "fenêtre toujours en 326 x 356" "248 122 326 356" probe rect
probe size 500 420
expect "agrandie : revient à 326 x 356 au même endroit" "248 122 326 356" probe rect
# Maximised where it stands, at its start place and elsewhere; restored, it is back there.
for place in "248 122" "300 200"; do
  probe move $place
  expect "déplacée en ${place/ /,} : garde 326 x 356" "$place 326 356" probe rect
  probe show maximize
  sleep 0.5
  if until_true 10 probe_is normal state && [ "$(probe rect)" = "$place 326 356" ]; then
    pass "maximisée en ${place/ /,} : reste en 326 x 356 à sa place"
  else
    fail "maximisée en ${place/ /,} : reste en 326 x 356 à sa place" "$(probe state) $(probe rect)"
  fi
  probe show restore
  expect "maximisée puis restaurée : à ${place/ /,}" "$place 326 356" probe rect
done
expect "fenêtre fixe : ni bord de redimensionnement ni bouton d'agrandissement" "fixed" probe style
# Full screen and a resize asked by another program through the window manager (wmctrl): the frame
# (X11 window) stays the window's, 326 x 356 with no empty area around it. In full screen the
# window manager may put the window at the screen's corner; once full screen is left, and after a
# resize, it is back in place.
x_size() { xdotool getwindowgeometry "$(xdotool search --name '^Velmora$' | head -n1)" | awk '/Geometry/ {print $2}'; }
for request in "-b add,fullscreen" "-b remove,fullscreen" "-e 0,-1,-1,600,500"; do
  wmctrl -r Velmora $request
  sleep 0.7
  read -r _ _ cw ch < <(probe client)
  read -r left top width height < <(probe rect)
  place="$left $top"
  [ "$request" = "-b add,fullscreen" ] && place="300 200"  # any place in full screen
  if [ "$place $width $height" = "300 200 326 356" ] && [ "$(x_size)" = "${cw}x$ch" ]; then
    pass "wmctrl $request : 326 x 356 sans zone vide autour"
  else
    fail "wmctrl $request : 326 x 356" "$(probe rect), X $(x_size), client ${cw}x$ch"
  fi
done
corner=$(probe rect)
probe show minimize
until_true 10 probe_is minimized state || true
probe show restore
expect "réduite puis restaurée : même place et taille" "$corner" probe rect

# Closing asks nothing and ends the program.
probe close
if until_true 10 bash -c "! kill -0 $app_pid 2>/dev/null"; then pass "fermeture sans question"; app_pid=; else fail "fermeture sans question"; fi

# At 144 pixels per inch (150 %): the whole window is scaled, its place, its client area, its
# controls and fonts; no scroll bar; the picture unscaled in whole pixels, centred in the room of
# 420 x 210 it would take; every control reached with Tab is in view.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w
start_app
half_up() { echo $(( ($1 * 3 + 1) / 2 )); }
corner() { probe rect | cut -d' ' -f1,2; }
client_size() { probe client | cut -d' ' -f3,4; }
control_size() { probe control "$1" | cut -d' ' -f3,4; }
expect "144 ppp : fenêtre à 372,183" "372 183" corner
expect "144 ppp : zone cliente 1,5 fois celle de 96 ppp" "$(half_up "$client_width") $(half_up "$client_height")" client_size
expect "144 ppp : pas de barres de défilement" "none none" probe scroll
expect "144 ppp : boutons agrandis" "182 38" control_size BitBtn1
scaled=$(probe rect)
probe show maximize
sleep 0.5
expect "144 ppp : maximisée, reste à sa place et à sa taille" "$scaled" probe rect
expect_picture "144 ppp : image nette, centrée" "$work/000.bmp" 70 35
# Inside: the control's rectangle lies within the client area's.
inside() {
  local cx cy cw ch x y w h
  read -r cx cy cw ch < <(probe client)
  read -r x y w h < <(probe control "$1")
  [ "$x" -ge "$cx" ] && [ "$y" -ge "$cy" ] && [ $((x + w)) -le $((cx + cw)) ] && [ $((y + h)) -le $((cy + ch)) ]
}
until_true 10 probe_is BitBtn1 focus || true
click_client() { local x y; read -r x y _ < <(probe client); xdotool mousemove $((x + 2)) $((y + 2)) click 1; }
click_client
for control in BitBtn1 Button1 code_decimal3 code_decimal2 code_decimal1 BitBtn1; do
  if until_true 5 probe_is "$control" focus && until_true 5 inside "$control"; then
    pass "144 ppp : $control visible quand il a le focus"
  else
    fail "144 ppp : $control visible quand il a le focus" "focus $(probe focus), $(probe control "$control") dans $(probe client)"
  fi
  xdotool key Tab
done
probe close
until_true 10 bash -c "! kill -0 $app_pid 2>/dev/null" && app_pid=

# Dark system colours (as a high-contrast theme gives; wine reads them at start, a change while
# running is checked by win32accessibility_test.exe): the window around the code takes them, the
# code stays exactly black on white. The screenshot is kept.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
for colour in "ButtonFace 32 32 32" "Window 16 16 16" "WindowText 240 240 240" "ButtonText 255 255 255"; do
  read -r name rgb <<<"$colour"
  wine reg add 'HKCU\Control Panel\Colors' /v "$name" /t REG_SZ /d "$rgb" /f >/dev/null 2>&1
done
wineserver -w
start_app
artefacts=${VELMORA_TEST_ARTEFACTS:-$build/artefacts}
mkdir -p "$artefacts"
# The colour of the screen pixel at x y, as RRGGBB.
pixel_at() {
  xwd -root -silent -out "$work/screen.xwd"
  convert "xwd:$work/screen.xwd[1x1+$1+$2]" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr 'A-F' 'a-f' | head -n1
}
beside_picture() { local x y; read -r x y _ < <(probe control Image1); pixel_at $((x + 280)) $((y + 10)); }
inside_box() { local x y _ h; read -r x y _ h < <(probe control code_decimal2); pixel_at $((x + 3)) $((y + 3)); }
expect "couleurs sombres : le fond les suit" 202020 beside_picture
expect "couleurs sombres : les cases les suivent" 101010 inside_box
expect_picture "couleurs sombres : le code reste noir sur blanc" "$work/000.bmp"
read -r x y w h < <(probe rect)
convert "xwd:$work/screen.xwd[${w}x${h}+$x+$y]" "$artefacts/win32-dark.png" 2>/dev/null || true
probe close
until_true 10 bash -c "! kill -0 $app_pid 2>/dev/null" && app_pid=

echo "e2e-win32: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
