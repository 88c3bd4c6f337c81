#!/bin/bash
# The scene tool's three pill modes on a private X server, checked pixel by
# pixel; the server is stopped by its PID, also on failure.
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

iesire=$("$SCENA" --scena oglinzi --png "$dosar/oglinzi.png" 2>&1)
[ -z "$iesire" ] || { echo "scena oglinzi a scris: $iesire" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$VERIFICA" "$dosar/oglinzi.png"
