#!/bin/bash
# Every layout of the open panel through the scene tool on a private X
# server: each scene is written, and the capsule is as tall as its layout
# (1920 x 1200; the first-run settings also on 1366 x 768, where they scroll).
set -euo pipefail

dosar=$(mktemp -d)
. "$DRAVONA_TOOLS/x_privat.sh"
trap 'x_opreste; rm -rf "$dosar"' EXIT

verifica() { # scene screen-width height
    iesire=$("$SCENA" --scena "$1" --png "$dosar/$1-$2.png" 2>&1)
    [ -z "$iesire" ] || { echo "scena $1 a scris: $iesire" >&2; exit 1; }
    QT_QPA_PLATFORM=offscreen "$VERIFICA" "$dosar/$1-$2.png" "$2" "$3" \
        || { echo "scena $1 pe $2" >&2; exit 1; }
}

x_porneste 1920x1200
# One card (112), one local drive (76): 228 above, 519 below.
for s in card hard-nu-raspunde numaratoare pornire transfer pauza verificare gata gata-anuntat esuat hard-scos \
    intrerupt blocat; do
    verifica "$s" 1920 747
done
# The destination drive gone from the list (38 for none): START cannot run.
verifica hard-lipsa 1920 709
verifica repaus 1920 635
verifica restrans 1920 490
verifica oprit 1920 667
verifica setari 1920 925
verifica setari-prima-data 1920 951
x_opreste

x_porneste 1366x768
verifica setari-prima-data 1366 744
