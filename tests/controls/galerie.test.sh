#!/bin/bash
# The gallery writes one PNG per window, each a real image.
set -euo pipefail
dosar=$(mktemp -d)
trap 'rm -rf "$dosar"' EXIT
"$GALERIE" --png "$dosar" >/dev/null
for nume in paleta etichete texte_panou comutator hover sticla simboluri fereastra doclista luciu panou_galerie; do
    f="$dosar/$nume.png"
    [ -s "$f" ] || { echo "lipseste $f" >&2; exit 1; }
    [ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] \
        || { echo "$f nu e PNG" >&2; exit 1; }
done
n=$(find "$dosar" -name '*.png' | wc -l)
[ "$n" -eq 11 ] || { echo "$n imagini in loc de 11" >&2; exit 1; }
