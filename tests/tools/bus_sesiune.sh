#!/bin/bash
# Sourced by tests that run daemons on a private session bus.
#
#   asteapta_nume_bus NAME   until NAME has an owner on the session bus;
#                            fails after a minute

asteapta_nume_bus() {
    local _
    for _ in $(seq 1 600); do
        gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true && return 0
        sleep 0.1
    done
    return 1
}
