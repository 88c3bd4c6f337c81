#!/bin/bash
# Start-up of the real program to its pill on a private Xvfb (median of
# several runs, each in a fresh home), then the program's CPU over a minute
# idle with the pill shown and no card.
#   bash bench/pornire.sh BUILD_DIR [RUNS] [SECONDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runde=${2:-7}
secunde=${3:-60}
exe=$build/bin/dravona
dosar=$(mktemp -d)
pid=
. "$(dirname "${BASH_SOURCE[0]}")/../tests/tools/x_privat.sh"
opreste_program() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    pid=
}
trap 'opreste_program; x_opreste; rm -rf "$dosar"' EXIT
x_porneste
# No session bus: each run is the first instance of its own home.
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
# As root, the program runs in a mount namespace of its own, so the mounts
# other work on this machine makes (tests mounting and unmounting images)
# do not reach it: an idle desktop sees no such traffic. Disk events still
# come, and are counted.
separat=()
if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
    separat=(unshare --mount --propagation private)
fi

ms() { echo $(($(date +%s%N) / 1000000)); }

# porneste N: a fresh home whose first-run settings are done, so the launch
# ends in the pill; leaves in $durata the milliseconds until its window is on
# screen and in $pid the program (no subshell: it is stopped by that PID).
porneste() {
    local home=$dosar/home$1 t0 t
    mkdir -p "$home/.local/share/Dravona"
    printf 'PRIMA_PORNIRE="gata"\n' >"$home/.local/share/Dravona/config.conf"
    t0=$(ms)
    HOME=$home "${separat[@]}" "$exe" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 2000); do
        if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
            t=$(ms)
            durata=$((t - t0))
            return 0
        fi
        sleep 0.005
    done
    echo "the pill never showed" >&2
    return 1
}

timpi=()
durata=
for i in $(seq 1 "$runde"); do
    porneste "$i"
    timpi+=("$durata")
    [ "$i" -lt "$runde" ] && opreste_program
done
mapfile -t sortat < <(printf '%s\n' "${timpi[@]}" | sort -n)
median=${sortat[$((runde / 2))]}
echo "pornire pana la pastila pe ecran (ms, $runde rulari): ${timpi[*]}"
echo "  mediana $median ms; din ea, 800 ms sunt intarzierea ceruta a pastilei: $((median - 800)) ms ale programului"

# Let the pill's motion settle, then count the program's own CPU time.
sleep 2
hz=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
c0=$(cpu)
t0=$(ms)
sleep "$secunde"
c1=$(cpu)
t1=$(ms)
awk -v c=$((c1 - c0)) -v hz="$hz" -v ms=$((t1 - t0)) 'BEGIN {
    printf "CPU in repaus cu pastila, fara card: %.3f %% dintr-un nucleu (%.2f s CPU in %.1f s; tinta < 0,5 %%)\n",
        100 * c / hz / (ms / 1000), c / hz, ms / 1000 }'
rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
echo "memorie rezidenta: $((rss / 1024)) MiB"
