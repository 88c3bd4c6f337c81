#!/bin/bash
# Runs bench_panou_cadre on a private Xvfb with a fresh HOME.
#   bash bench/panou_cadre.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
dosar=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset -nolisten tcp 3>"$dosar/display" 2>/dev/null &
xpid=$!
trap 'kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -rf "$dosar"' EXIT
for _ in $(seq 1 100); do
    [ -s "$dosar/display" ] && break
    sleep 0.1
done
mkdir -p "$dosar/home"
DISPLAY=":$(tr -d '\n' <"$dosar/display")" QT_QPA_PLATFORM=xcb HOME="$dosar/home" \
    "$build/bin/bench_panou_cadre"
