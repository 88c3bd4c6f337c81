#!/bin/bash
# The scene tool on a private X server: the resting pill and the built,
# open panel hang black from the top centre, each one shape with only its
# bottom corners rounded, the backdrop shows elsewhere; on a bare server
# (where the window's 1-bit shape cuts the corners) and under openbox with
# xcompmgr (where only the drawing does). An unknown scene is refused.
set -euo pipefail

dosar=$(mktemp -d)
. "$DRAVONA_TOOLS/x_privat.sh"
trap 'x_opreste; rm -rf "$dosar"' EXIT

for mod in gol compozitor; do
    x_porneste
    if [ "$mod" = compozitor ]; then
        x_manager
        x_compozitor
    fi
    for scena in pastila construit; do
        iesire=$("$SCENA" --scena "$scena" --png "$dosar/$scena-$mod.png" 2>&1)
        [ -z "$iesire" ] || { echo "scena $scena ($mod) a scris: $iesire" >&2; exit 1; }
        QT_QPA_PLATFORM=offscreen "$VERIFICA" "$scena" "$dosar/$scena-$mod.png" \
            || { echo "scena $scena, $mod" >&2; exit 1; }
    done
    [ "$mod" = compozitor ] || x_opreste
done

"$SCENA" --scena pastila --png "$dosar/film.png" --film 0.1 2>&1
[ -s "$dosar/film-0001.png" ] || { echo "filmul nu are cadre" >&2; exit 1; }

set +e
"$SCENA" --scena nu-exista --png "$dosar/x.png" 2>/dev/null
cod=$?
set -e
[ "$cod" -eq 2 ] || { echo "scena necunoscuta: cod $cod, astept 2" >&2; exit 1; }
[ ! -e "$dosar/x.png" ] || { echo "scena necunoscuta a scris o imagine" >&2; exit 1; }
