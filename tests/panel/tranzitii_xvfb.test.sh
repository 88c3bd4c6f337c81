#!/bin/bash
# The opening from the pill as a frame sequence on a private X server: its
# frames follow the timeline; every motion scene writes its frames.
set -euo pipefail

dosar=$(mktemp -d)
. "$DRAVONA_TOOLS/x_privat.sh"
trap 'x_opreste; rm -rf "$dosar"' EXIT
x_porneste

for scena in deschidere deschidere-ascuns inchidere card-intra card-iese restrangere; do
    iesire=$("$SCENA" --scena "$scena" --png "$dosar/$scena.png" --film 0.05 2>&1)
    [ -z "$iesire" ] || { echo "scena $scena a scris: $iesire" >&2; exit 1; }
    [ -s "$dosar/$scena-0010.png" ] || { echo "scena $scena: prea putine cadre" >&2; exit 1; }
done
QT_QPA_PLATFORM=offscreen "$VERIFICA" "$dosar/deschidere"
