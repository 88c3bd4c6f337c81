#!/bin/bash
# Runs every benchmark one after the other and prints one table: each figure
# beside its target, the ratios measured side by side inside their own
# benchmark. Each benchmark's whole output is kept in the log folder. As root,
# from a built tree:
#
#   bash bench/tabel.sh [BUILD_DIR] [LOG_DIR]
set -uo pipefail
aici=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$aici/../build}" && pwd)
log=${2:-$(mktemp -d /tmp/dravona-bench.XXXXXX)}
mkdir -p "$log"
[ "$(id -u)" = 0 ] || { echo "run as root (loop devices, drop_caches)" >&2; exit 1; }

ruleaza() {
    local nume=$1
    shift
    echo "== $nume" >&2
    "$@" >"$log/$nume.txt" 2>"$log/$nume.err" || echo "   $nume failed, see $log/$nume.err" >&2
}

ruleaza verifica bash "$aici/verifica.sh" "$build/bin/dravona"
ruleaza motor bash "$aici/motor.sh" "$build"
ruleaza backup env DRAVONA_BUILD_DIR="$build" bash "$aici/backup.sh"
ruleaza volume "$build/bin/bench_volume"
ruleaza asezare env QT_QPA_PLATFORM=offscreen "$build/bin/bench_asezare"
ruleaza panou_cadre bash "$aici/panou_cadre.sh" "$build"
ruleaza pornire bash "$aici/pornire.sh" "$build" 7 60
ruleaza panou_repaus bash "$aici/panou_repaus.sh" "$build" 60

# extrage FILE REGEX: the first line of a benchmark's output matching REGEX.
extrage() { grep -m1 -E -- "$2" "$log/$1.txt" 2>/dev/null | sed 's/  */ /g' || true; }
# camp FILE REGEX N: field N of that line.
camp() { extrage "$1" "$2" | awk -v n="$3" '{ print $n }'; }
rand() { printf '| %s | %s | %s |\n' "$1" "$2" "${3:-(not measured, see $log)}"; }

echo "| measure | target | here |"
echo "|---|---|---|"
rand '`--verifica` / `openssl dgst -sha256`' '≤ 0.4' \
    "$(extrage verifica '^--verifica / openssl' | sed 's/.*: *//; s/ *(target.*//')"
# motor_raport TITLE: the engine's ratio printed under that card's title.
motor_raport() {
    awk -v t="$1" 'index($0, t) == 1 { gasit = 1; next }
        gasit && / \/ cp \+ sync:/ { sub(/.*: */, ""); sub(/ *\(target.*/, ""); print; exit }' \
        "$log/motor.txt" 2>/dev/null
}
for set in "exFAT (FUSE) -> ext4, 1000 x 300 KB + 2 x 256 MB" "ext4 -> ext4, 4 x 1 GiB" \
    "ext4 -> ext4, 5000 x 300 KB"; do
    rand "engine import / \`cp -r --preserve=timestamps\` + \`sync\`, $set" '≤ 1.0' \
        "$(motor_raport "$set")"
done
rand 'engine start-up to the first byte, card of 1002 files, median' '≤ 0.15 s' \
    "$(extrage motor 'start-up to the first byte' | sed -E 's/.*median ([0-9.]+ s \([^)]*\)).*/\1/')"
for set in "4 x 1 GiB" "5000 x 300 KB"; do
    rand "backup / cp + sync (both at nice 10), $set" '≤ 1.1' \
        "$(extrage backup "^$set +backup " | awk '{ print $9, $10, $11 }')"
done
rand 'drive cache flushes for 5000 mirrored files, median' '≤ 100' \
    "$(camp backup '^5000 x 300 KB +backup ' 8)"
rand 'warm card scan (`carduriMontate`), median' '< 5 ms' \
    "$(extrage volume 'carduriMontate, warm' | sed -E 's/.*median ([0-9.]+) ms.*/\1 ms/')"
rand 'warm drive scan (`volumeExterne`), median' '< 5 ms' \
    "$(extrage volume 'volumeExterne, warm' | sed -E 's/.*median ([0-9.]+) ms.*/\1 ms/')"
rand 'layout pass, transfer with progress' '< 0.2 ms' \
    "$(camp asezare '^transfer, progress each pass' 5) µs"
rand 'layout pass, transfer, nothing changed' '< 0.2 ms' \
    "$(camp asezare '^transfer, nothing changed' 4) µs"
while IFS= read -r l; do
    rand "frames of: $(echo "$l" | sed -E 's/ +[0-9]+ frames.*//')" '≤ 16.7 ms' \
        "$(echo "$l" | sed -E 's/.*median +([0-9.]+) ms.*worst +([0-9.]+) ms.*/median \1 ms, worst \2 ms/')"
done < <(grep -E ' frames +median' "$log/panou_cadre.txt" 2>/dev/null | sort -u -k1,1 || true)
rand 'idle CPU, pill shown, no card' '< 0.5 % of a core' \
    "$(extrage pornire '^CPU in repaus' | sed -E 's/.*: ([0-9.]+) %.*/\1 %/')"
rand 'idle CPU, panel open, a card waiting for START' '< 0.5 % of a core' \
    "$(extrage panou_repaus '^panou deschis' | sed -E 's/[^:]*: ([0-9.]+) %.*/\1 %/')"
rand 'start-up to the pill on screen, median' '—' \
    "$(extrage pornire 'mediana' | sed -E 's/.*mediana ([0-9]+) ms.*/\1 ms (800 ms of it the pill'"'"'s own delay)/')"
echo
echo "full outputs: $log"
