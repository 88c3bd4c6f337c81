#!/bin/bash
# The tray item over a private X server and a private session bus, with a
# stand-in tray host on it; everything stops by its PID.
set -euo pipefail
source "$DRAVONA_TOOLS/x_privat.sh"
x_porneste

dir=$(mktemp -d)
trap 'x_opreste; rm -rf "$dir"' EXIT
export DRAVONA_ITEME_TAVA=$dir/iteme
: >"$DRAVONA_ITEME_TAVA"

dbus-run-session -- /bin/bash -c '
    set -u
    "$OBSERVATOR" "$DRAVONA_ITEME_TAVA" &
    obs=$!
    trap "kill $obs 2>/dev/null; wait $obs 2>/dev/null" EXIT
    source "$DRAVONA_TOOLS/bus_sesiune.sh"
    asteapta_nume_bus org.kde.StatusNotifierWatcher
    "$TST_TAVA"
'
