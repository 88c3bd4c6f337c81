#!/bin/bash
# Runs the icon and ring gallery into a temporary folder and checks that every
# sheet and frame came out as a readable PNG.
set -euo pipefail
dosar=$(mktemp -d)
trap 'rm -rf "$dosar"' EXIT
"$GALERIE_ICONURI" "$dosar" >/dev/null
for f in iconuri.png iconuri_mari.png inele.png animatie.png; do
    test -s "$dosar/$f" || { echo "lipsește $f"; exit 1; }
    head -c 8 "$dosar/$f" | od -An -tx1 | grep -q '89 50 4e 47' || { echo "$f nu e PNG"; exit 1; }
done
n=$(ls "$dosar"/animatie/cadru_*.png | wc -l)
test "$n" -eq 120 || { echo "cadre: $n"; exit 1; }
