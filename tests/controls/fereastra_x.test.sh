#!/bin/bash
# Runs the panel window's X test three times on one private X server: bare,
# under openbox, and under openbox with xcompmgr compositing. Every server and
# program it starts is stopped by its PID, also on failure.
set -euo pipefail

fisier=$(mktemp)
pids=()
opreste() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -f "$fisier"
}
trap opreste EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset -nolisten tcp 3>"$fisier" 2>/dev/null &
pids+=($!)
for _ in $(seq 1 100); do
    [ -s "$fisier" ] && break
    sleep 0.1
done
numar=$(tr -d '\n' <"$fisier")
[ -n "$numar" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$numar" QT_QPA_PLATFORM=xcb

echo "== no window manager"
"$TST_FEREASTRA_X"

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
echo "== openbox"
FEREASTRA_X_MANAGER=openbox "$TST_FEREASTRA_X"

xcompmgr >/dev/null 2>&1 &
pids+=($!)
sleep 1
echo "== openbox and xcompmgr"
FEREASTRA_X_MANAGER=openbox FEREASTRA_X_COMPOZITOR=1 "$TST_FEREASTRA_X"
