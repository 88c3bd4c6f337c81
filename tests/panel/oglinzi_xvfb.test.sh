#!/bin/bash
# A private X server with a window manager, for stacking; both are stopped by
# their PIDs, also on failure.
set -euo pipefail

dosar=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset -nolisten tcp 3>"$dosar/display" 2>/dev/null &
xpid=$!
wmpid=
trap '[ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null; kill "$xpid" 2>/dev/null; wait 2>/dev/null; rm -rf "$dosar"' EXIT

for _ in $(seq 1 100); do
    [ -s "$dosar/display" ] && break
    sleep 0.1
done
numar=$(tr -d '\n' <"$dosar/display")
[ -n "$numar" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$numar"

openbox --sm-disable >/dev/null 2>&1 &
wmpid=$!
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

export QT_QPA_PLATFORM=xcb
"$TST_OGLINZI"
