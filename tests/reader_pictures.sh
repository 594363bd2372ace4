#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the pictures of tests/data/reader the way users make them, from the code of 37, 180, 66
# drawn by velmora-cli:
#   page_*       the code placed on an A4 page with text (a PostScript page turned into a PDF by
#                Ghostscript), the page rasterised by pdftoppm at 72, 100 and 150 dpi and by
#                Ghostscript at 150 and 300 dpi, cropped around the code;
#   editor_*     the picture opened in an editor, given a white border, turned a little and saved
#                as JPEG at quality 60 (ImageMagick);
#   screenshot_* the code at 1:1 in a window-like frame, and the same screen at twice the size.
# Usage: tests/reader_pictures.sh VELMORA_CLI
set -euo pipefail
cli=$(realpath "${1:?Utilisation : tests/reader_pictures.sh VELMORA_CLI}")
cd "$(dirname "$0")/.."
out=tests/data/reader
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cli" draw --format png -o "$work/code.png" 37 180 66
"$cli" draw --format png --scale 2 -o "$work/code2.png" 37 180 66

# The page: text, and the code as a 280 x 140 one-bit image 50 mm wide at (90, 520) points.
hex=$(convert "$work/code.png" -colorspace Gray -depth 1 gray:- | xxd -p | tr -d '\n')
cat > "$work/page.ps" <<EOF
%!PS
<< /PageSize [595 842] >> setpagedevice
/Helvetica-Bold findfont 16 scalefont setfont
72 770 moveto (Bon de livraison 2026-118) show
/Helvetica findfont 10 scalefont setfont
72 740 moveto (Destinataire : Atelier des Tilleuls, 12 rue des Forges, 44000 Nantes) show
72 726 moveto (Colis 2 sur 3 - poids 4,2 kg - a remettre contre signature) show
90 600 moveto (Code du colis :) show
gsave 90 520 translate 141.73 70.87 scale
280 140 1 [280 0 0 -140 0 140] {<$hex>} image
grestore
72 480 moveto (Merci de verifier le contenu du colis a la livraison.) show
showpage
EOF
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="$work/page.pdf" "$work/page.ps"

# Crops the code out of a page rendered at $1 dpi (file $2) into $3, with some of the text.
crop() {
  local dpi=$1 from=$2 to=$3
  local x y w h
  x=$(( (90 - 30) * dpi / 72 ))
  y=$(( (842 - 610) * dpi / 72 ))
  w=$(( (142 + 60) * dpi / 72 ))
  h=$(( (90 + 30 + 20) * dpi / 72 ))
  convert "$from" -colorspace Gray -crop "${w}x${h}+${x}+${y}" +repage -strip \
    -define png:color-type=0 -define png:bit-depth=8 "$to"
}
for dpi in 72 100 150; do
  pdftoppm -gray -r "$dpi" -singlefile "$work/page.pdf" "$work/pdftoppm_$dpi"
  crop "$dpi" "$work/pdftoppm_$dpi.pgm" "$out/page_pdftoppm_${dpi}dpi.png"
done
# Ghostscript, as printing does it, at a printer's resolutions (it draws images without smoothing:
# each bar a whole number of dots).
for dpi in 150 300; do
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pnggray -r"$dpi" -dGraphicsAlphaBits=4 -dTextAlphaBits=4 \
    -sOutputFile="$work/gs_$dpi.png" "$work/page.pdf"
  crop "$dpi" "$work/gs_$dpi.png" "$out/page_ghostscript_${dpi}dpi.png"
done

# The editor's JPEG: a white border, turned by 3 degrees, colour, quality 60.
convert "$work/code2.png" -bordercolor white -border 40 -background white -rotate 3 \
  -type TrueColor -quality 60 -strip "$out/editor_turned_quality60.jpg"

# The screenshot: a window's title bar and grey face, three boxes with the numbers, the code at
# 1:1; then the same screen at twice the size, each pixel a square of four.
convert -size 420x300 xc:'#efefef' \
  -fill '#2f343f' -draw 'rectangle 0,0 419,27' \
  -fill white -font DejaVu-Sans -pointsize 13 -draw 'text 12,19 "Velmora"' \
  -fill white -stroke '#a0a0a0' -draw 'rectangle 70,40 140,64' -draw 'rectangle 175,40 245,64' \
  -draw 'rectangle 280,40 350,64' -stroke none -fill black \
  -draw 'text 80,57 "37"' -draw 'text 185,57 "180"' -draw 'text 290,57 "66"' \
  "$work/code.png" -geometry +70+110 -composite -depth 8 -strip "$out/screenshot_1x.png"
convert "$out/screenshot_1x.png" -filter point -resize 200% -depth 8 -strip "$out/screenshot_2x.png"
ls -l "$out"
