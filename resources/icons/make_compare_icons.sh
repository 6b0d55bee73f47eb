#!/bin/bash
# Draws the compare window's orientation and band-mode icons (16 x 16 PNG) into
# the folder given (default: this one). Needs ImageMagick. The pictures are kept
# in the repository; run it again only to change them.
set -e
out=${1:-$(dirname "$0")}
first_colour='#3d6cb0'  # the first picture's side
second_colour='#f2c14e' # the second picture's side
frame='#404040'

# Writes the picture made by the arguments as out/<name in snake case>.png.
png() {
  local file
  file=$(echo "$NAME" | sed -E 's/([a-z0-9])([A-Z])/\1_\2/g' | tr 'A-Z' 'a-z')
  convert "$@" -strip -define png:exclude-chunks=date,time "PNG32:$out/$file.png"
}

# An orientation: the frame split by the divider, the first picture's side
# given as a polygon; flipped pictures trade colours.
split() { # name, first side, divider, flipped (0/1)
  local first=$first_colour second=$second_colour
  if [ "$4" = 1 ]; then first=$second_colour; second=$first_colour; fi
  NAME=$1 png -size 16x16 xc:none +antialias \
    -fill "$second" -draw "rectangle 1,1 14,14" \
    -fill "$first" -draw "polygon $2" \
    -stroke '#ffffff' -strokewidth 1 -draw "line $3" \
    -fill none -stroke "$frame" -draw "rectangle 1,1 14,14"
}

for flipped in 0 1; do
  suffix=""
  [ $flipped = 1 ] && suffix=Flipped
  split CompareVertikal$suffix "1,1 7,1 7,14 1,14" "8,1 8,14" $flipped
  split CompareHorizontal$suffix "1,1 14,1 14,7 1,7" "1,8 14,8" $flipped
  split CompareDiagonal1$suffix "1,1 14,1 1,14" "14,1 1,14" $flipped
  split CompareDiagonal2$suffix "1,1 14,14 1,14" "1,1 14,14" $flipped
done

# A band mode: the grey ramp with the marked columns tinted red.
band() { # name, column ranges "a-b ..."
  local draws=()
  for r in $2; do draws+=(-draw "rectangle ${r%-*},3 ${r#*-},12"); done
  NAME=$1 png -size 14x10 -define gradient:direction=east gradient:black-white \
    -bordercolor "$frame" -border 1 -background none -gravity center -extent 16x16 \
    +antialias -fill '#e03030c0' -stroke none "${draws[@]}"
}

band CompareLuminanceSelect1 "3-4 11-12" # around both thresholds
band CompareLuminanceSelect2 "5-10"      # between them
band CompareLuminanceSelect3 "2-4 11-13" # outside them
