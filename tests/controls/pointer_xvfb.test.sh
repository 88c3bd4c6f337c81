#!/bin/bash
# Starts a private X server on a display it picks itself, runs the real-pointer
# test against it and stops the server by its PID, also on failure.
set -euo pipefail

fisier=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset -nolisten tcp 3>"$fisier" 2>/dev/null &
xpid=$!
trap 'kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -f "$fisier"' EXIT

for _ in $(seq 1 100); do
    [ -s "$fisier" ] && break
    sleep 0.1
done
numar=$(tr -d '\n' <"$fisier")
[ -n "$numar" ] || { echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$numar"
export QT_QPA_PLATFORM=xcb
"$TST_POINTER"
