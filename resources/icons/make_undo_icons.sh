#!/bin/bash
# Draws the undo-count icons of "Undopunkt holen" (16 x 16 PNG) into the folder
# given (default: this one): the silk undo arrow with the number of undo
# points, 1 to 10, and "+" beyond. Needs ImageMagick and the silk pictures.
# The pictures are kept in the repository; run it again only to change them.
set -e
out=${1:-$(dirname "$0")}
arrow=${SILK_DIR:-/usr/share/icons/silk/16x16}/arrow_undo.png

# undo_count <file name> <text>
undo_count() {
  convert "$arrow" -gravity southeast \
    -fill '#b00000' -stroke none -draw "roundrectangle 6,8 15,15 2,2" \
    -fill white -font Helvetica-Bold -pointsize 8 -annotate +1+0 "$2" \
    -strip -define png:exclude-chunks=date,time "PNG32:$out/$1.png"
}

for n in 1 2 3 4 5 6 7 8 9; do
  undo_count "undo_laden0$n" "$n"
done
undo_count undo_laden10 10
undo_count undo_laden10p "+"
