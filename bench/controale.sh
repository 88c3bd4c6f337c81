#!/bin/bash
# Runs the drawn controls' benchmarks on a private X server that it starts on
# a display of its own and stops by its PID:
#   bash bench/controale.sh build/bin/bench_controale [SECUNDE]
set -euo pipefail
prog=${1:?the bench_controale binary}
secunde=${2:-60}

fisier=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$fisier" 2>/dev/null &
xpid=$!
trap 'kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -f "$fisier"' EXIT
for _ in $(seq 1 100); do
    [ -s "$fisier" ] && break
    sleep 0.1
done
numar=$(tr -d '\n' <"$fisier")
[ -n "$numar" ] || { echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$numar" QT_QPA_PLATFORM=xcb
"$prog" cadre
"$prog" inel "$secunde"
"$prog" repaus "$secunde"
