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
    for _ in $(seq 1 100); do
        gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null \
            | grep -q true && break
        sleep 0.1
    done
    "$TST_TAVA"
'
