#!/bin/bash
# A private X server and a private session bus (its daemon stopped by PID),
# a stand-in StatusNotifier watcher on it, then the menu test.
set -euo pipefail

. "$DRAVONA_TOOLS/x_privat.sh"
. "$DRAVONA_TOOLS/bus_sesiune.sh"
dir=$(mktemp -d)
bus_pid=
watcher_pid=
curata() {
    [ -z "$watcher_pid" ] || { kill "$watcher_pid" 2>/dev/null || true; wait "$watcher_pid" 2>/dev/null || true; }
    [ -z "$bus_pid" ] || { kill "$bus_pid" 2>/dev/null || true; wait "$bus_pid" 2>/dev/null || true; }
    x_opreste
    rm -rf "$dir"
}
trap curata EXIT

x_porneste
dbus-daemon --config-file=/usr/share/dbus-1/session.conf --address="unix:path=$dir/bus" \
    --nofork --nopidfile 2>/dev/null &
bus_pid=$!
for _ in $(seq 1 600); do [ -S "$dir/bus" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus"

QT_QPA_PLATFORM=offscreen "$TST_MENIU_DBUS" --watcher >"$dir/inregistrari" &
watcher_pid=$!
asteapta_nume_bus org.kde.StatusNotifierWatcher || true

TST_INREGISTRARI="$dir/inregistrari" "$TST_MENIU_DBUS"
