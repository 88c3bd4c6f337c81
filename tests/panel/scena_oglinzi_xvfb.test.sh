#!/bin/bash
# The scene tool's three pill modes on a private X server, checked pixel by
# pixel; the server is stopped by its PID, also on failure.
set -euo pipefail

dosar=$(mktemp -d)
. "$DRAVONA_TOOLS/x_privat.sh"
trap 'x_opreste; rm -rf "$dosar"' EXIT
x_porneste

iesire=$("$SCENA" --scena oglinzi --png "$dosar/oglinzi.png" 2>&1)
[ -z "$iesire" ] || { echo "scena oglinzi a scris: $iesire" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$VERIFICA" "$dosar/oglinzi.png"
