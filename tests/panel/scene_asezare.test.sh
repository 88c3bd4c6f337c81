#!/bin/bash
# Every layout of the open panel through the scene tool on a private X
# server: each scene is written, and the capsule is as tall as its layout
# (1920 x 1200; the first-run settings also on 1366 x 768, where they scroll).
set -euo pipefail

dosar=$(mktemp -d)
xpid=
opreste() {
    if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null || true; fi
    xpid=
}
trap 'opreste; rm -rf "$dosar"' EXIT

porneste() {
    rm -f "$dosar/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -noreset -nolisten tcp 3>"$dosar/display" 2>/dev/null &
    xpid=$!
    for _ in $(seq 1 100); do
        [ -s "$dosar/display" ] && break
        sleep 0.1
    done
    numar=$(tr -d '\n' <"$dosar/display")
    [ -n "$numar" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$numar"
    export QT_QPA_PLATFORM=xcb
}

verifica() { # scene screen-width height
    iesire=$("$SCENA" --scena "$1" --png "$dosar/$1-$2.png" 2>&1)
    [ -z "$iesire" ] || { echo "scena $1 a scris: $iesire" >&2; exit 1; }
    QT_QPA_PLATFORM=offscreen "$VERIFICA" "$dosar/$1-$2.png" "$2" "$3" \
        || { echo "scena $1 pe $2" >&2; exit 1; }
}

porneste 1920x1200
# One card (112), one local drive (76): 228 above, 519 below.
for s in card numaratoare pornire transfer pauza verificare gata gata-anuntat esuat hard-scos; do
    verifica "$s" 1920 747
done
verifica repaus 1920 635
verifica restrans 1920 490
verifica oprit 1920 667
verifica setari 1920 925
verifica setari-prima-data 1920 951
opreste

porneste 1366x768
verifica setari-prima-data 1366 744
