#!/bin/bash
# A private X server for one test or benchmark, sourced:
#   x_porneste [LxI]  Xvfb on a display it picks itself (-displayfd), so runs in
#                     parallel never meet; exports DISPLAY and QT_QPA_PLATFORM=xcb
#   x_manager         openbox on it, waited for until it manages the screen
#   x_compozitor      xcompmgr on it
#   x_fara_compozitor stops xcompmgr again (the screen shows windows bare)
#   x_opreste         stops all of them by their PIDs, newest first; idempotent
# Sourcing sets an EXIT trap that calls x_opreste; a script that sets its own
# EXIT trap calls x_opreste in it.

x_pids=()
x_fisier=
x_pid_compozitor=

x_opreste() {
    local i
    for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do
        kill "${x_pids[i]}" 2>/dev/null || true
        wait "${x_pids[i]}" 2>/dev/null || true
    done
    x_pids=()
    x_pid_compozitor=
    [ -z "$x_fisier" ] || rm -f "$x_fisier"
    x_fisier=
}
trap x_opreste EXIT

x_porneste() {
    x_fisier=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1:-1280x800}x24" -noreset -nolisten tcp 3>"$x_fisier" 2>/dev/null &
    x_pids+=($!)
    # Limits far above a machine busy with other builds and test runs.
    local _
    for _ in $(seq 1 600); do
        [ -s "$x_fisier" ] && break
        sleep 0.1
    done
    local numar
    numar=$(tr -d '\n' <"$x_fisier")
    [ -n "$numar" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$numar" QT_QPA_PLATFORM=xcb
}

x_manager() {
    openbox --sm-disable >/dev/null 2>&1 &
    x_pids+=($!)
    local _
    for _ in $(seq 1 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.1
    done
    echo "openbox did not start" >&2
    return 1
}

x_compozitor() {
    xcompmgr >/dev/null 2>&1 &
    x_pid_compozitor=$!
    x_pids+=($!)
    # It has taken the screen once it holds the compositing selection.
    local _ sonda=${DRAVONA_TOOLS_BIN:-}/compozitor-activ
    if [ ! -x "$sonda" ]; then
        sleep 1
        return 0
    fi
    for _ in $(seq 1 600); do
        "$sonda" && return 0
        sleep 0.1
    done
    echo "xcompmgr did not start" >&2
    return 1
}

x_fara_compozitor() {
    [ -n "$x_pid_compozitor" ] || return 0
    kill "$x_pid_compozitor" 2>/dev/null || true
    wait "$x_pid_compozitor" 2>/dev/null || true
    local p rest=()
    for p in "${x_pids[@]}"; do
        [ "$p" = "$x_pid_compozitor" ] || rest+=("$p")
    done
    x_pids=("${rest[@]}")
    x_pid_compozitor=
}
