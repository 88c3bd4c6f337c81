#!/bin/bash
# The opening from the pill as a frame sequence on a private X server: its
# frames follow the timeline; every motion scene writes its frames.
set -euo pipefail

dosar=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset -nolisten tcp 3>"$dosar/display" 2>/dev/null &
xpid=$!
trap 'kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -rf "$dosar"' EXIT

for _ in $(seq 1 100); do
    [ -s "$dosar/display" ] && break
    sleep 0.1
done
numar=$(tr -d '\n' <"$dosar/display")
[ -n "$numar" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$numar"
export QT_QPA_PLATFORM=xcb

for scena in deschidere deschidere-ascuns inchidere card-intra card-iese restrangere; do
    iesire=$("$SCENA" --scena "$scena" --png "$dosar/$scena.png" --film 0.05 2>&1)
    [ -z "$iesire" ] || { echo "scena $scena a scris: $iesire" >&2; exit 1; }
    [ -s "$dosar/$scena-0010.png" ] || { echo "scena $scena: prea putine cadre" >&2; exit 1; }
done
QT_QPA_PLATFORM=offscreen "$VERIFICA" "$dosar/deschidere"
