#!/bin/bash
# The installed program's CPU while nothing moves, on a private Xvfb with
# openbox and xcompmgr (as root: the card is a real exFAT image): first over
# SECONDS with the resting pill and no card, then over SECONDS with the panel
# open on a card that waits for START, the pointer away. Both figures side by
# side; the open panel should stay under 0.5 % of a core like the pill.
#   bash bench/panou_repaus.sh BUILD_DIR [SECONDS]
# PERF=FILE also records where the open panel spends that time (perf record)
# and writes the report, callers included, to FILE.txt.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
secunde=${2:-60}
radacina=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export DRAVONA_EXE=$build/bin/dravona DRAVONA_TOOLS=$radacina/tests/tools
export LOC_CLIC=$build/tests-bin/loc-clic CAPTURA_ECRAN=$build/tests-bin/captura-ecran
[ "$(id -u)" = 0 ] || { echo "run as root: the card is a loop device" >&2; exit 1; }
set -- "$build" "$secunde"
source "$radacina/tests/app/poveste.sh"
poveste_init

card=$(card_pregatit EOS_R5 1G 2400000 14000000 16)
mkdir -p "$P_DATE"
printf 'PRIMA_PORNIRE="gata"\n' >"$P_DATE/config.conf"
program_porneste
asteapta 30 "the pill" pastila

hz=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$P_PID/stat"; }
ms() { echo $(($(date +%s%N) / 1000000)); }
# masoara WHAT: the program's CPU over the next SECONDS.
masoara() {
    local c0 c1 t0 t1
    c0=$(cpu)
    t0=$(ms)
    sleep "$secunde"
    c1=$(cpu)
    t1=$(ms)
    awk -v c=$((c1 - c0)) -v hz="$hz" -v ms=$((t1 - t0)) -v ce="$1" 'BEGIN {
        printf "%s: %.3f %% dintr-un nucleu (%.2f s CPU in %.1f s)\n",
            ce, 100 * c / hz / (ms / 1000), c / hz, ms / 1000 }'
}

# The pill's motion settles first.
sleep 2
masoara "pastila in repaus, fara card"

xdotool mousemove --sync 100 1100
disc_pune "$card" exfat
asteapta 30 "the panel with the card" se_vede_text carduri=1 randuri=1 titlu -- "Card: EOS_R5"
# The opening, the card count and the first free-space check are done.
sleep 5
if [ -n "${PERF:-}" ]; then
    perf record -g -o "$PERF" -p "$P_PID" -- sleep "$secunde" >/dev/null 2>&1 &
    perf_pid=$!
fi
masoara "panou deschis, un card asteapta START (tinta < 0,5 %)"
if [ -n "${PERF:-}" ]; then
    wait "$perf_pid" || true
    perf report -i "$PERF" --children --sort symbol --stdio >"$PERF.txt" 2>/dev/null || true
fi
captura panou-repaus
echo "captura: $P_CAPTURI/panou-repaus.png"
