#!/bin/bash
# The import engine against cp: ext4 to ext4, VERIFICARE "nu", a card of
# 4 x 1 GiB and one of 5000 x 300 KB. Both sides end with their data on the
# drive (cp is followed by sync), start from the same cache state, and run
# side by side, alternating, three times each; the best of each is compared.
# Target: engine / cp at most 1.0 on both.
#
#   bench/motor.sh [BUILD_DIR]        as root (loop devices)
set -eu
SRC=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$SRC/build}" && pwd)
EXE=$BUILD/bin/dravona
MOTOR=$BUILD/share/dravona/card-import.sh
[ -x "$EXE" ] && [ -f "$MOTOR" ] || { echo "build first: $EXE, $MOTOR" >&2; exit 2; }
source "$SRC/tests/tools/discuri.sh"
discuri_init
trap 'set +e; discuri_curata' EXIT

export HOME=$DISCURI_DIR/home
D=$HOME/.local/share/Dravona
mkdir -p "$D"
card=$(disc_nou ext4 CARD 8G)
drive=$(disc_nou ext4 DRIVE 16G)

echo "fixtures..." >&2
mkdir -p "$card/mari/DCIM/100" "$card/mici/DCIM/100" "$card/mici/DCIM/101"
for i in 1 2 3 4; do
    head -c 1073741824 /dev/urandom >"$card/mari/DCIM/100/CLIP_$i.MOV"
done
head -c $((5000 * 300000)) /dev/urandom >"$DISCURI_DIR/bloc"
for i in $(seq 0 4999); do
    printf -v n 'IMG_%04d.JPG' "$i"
    dd if="$DISCURI_DIR/bloc" of="$card/mici/DCIM/$((100 + i % 2))/$n" bs=300000 skip="$i" count=1 \
        status=none
done
rm -f "$DISCURI_DIR/bloc"
sync

golire=0
echo 3 >/proc/sys/vm/drop_caches 2>/dev/null && golire=1
# Same start for both: the card in the cache (or nothing cached at all), the
# drive clean and synced.
pregateste() { # CARD_DIR
    rm -rf "$drive/cp" "$drive/motor"
    sync
    if ((golire)); then
        echo 3 >/proc/sys/vm/drop_caches
    else
        find "$1" -type f -exec cat {} + >/dev/null
    fi
}
secunde() { # COMMAND... -> elapsed seconds on stdout
    local t0 t1
    t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'
}
cu_cp() {
    cp -r --preserve=timestamps "$1" "$drive/cp" && sync
}
cu_motor() {
    printf 'DEST_DRIVE="${DEST_DRIVE:-%s}"\nDEST_FOLDER="${DEST_FOLDER:-motor}"\nAUTO_EJECT="0"\nVERIFICARE="nu"\n' \
        "$drive" >"$D/config.conf"
    DRAVONA_DATE=$D DRAVONA_BIN=$EXE /bin/bash "$MOTOR" --card "$1"
    grep -q '^final=gata' "$D/import.stare"
}
minim() { printf '%s\n' "$@" | sort -n | head -n 1; }

echo "cache: $( ((golire)) && echo dropped before each run || echo card warm before each run)"
for set in mari mici; do
    tc=() tm=()
    for rund in 1 2 3; do
        pregateste "$card/$set"
        tc+=("$(secunde cu_cp "$card/$set")")
        pregateste "$card/$set"
        tm+=("$(secunde cu_motor "$card/$set")")
        # A run that did not end well has no figure.
        if ! grep -q '^final=gata' "$D/import.stare"; then
            echo "the engine did not finish: $(grep '^final=' "$D/import.stare")" >&2
            tail -n 5 "$D/jurnal.log" >&2
            exit 1
        fi
    done
    c=$(minim "${tc[@]}")
    m=$(minim "${tm[@]}")
    case $set in
        mari) nume="4 x 1 GiB" ;;
        mici) nume="5000 x 300 KB" ;;
    esac
    awk -v n="$nume" -v c="$c" -v m="$m" -v tc="${tc[*]}" -v tm="${tm[*]}" 'BEGIN {
        printf "%-14s cp+sync %6.2f s   engine %6.2f s   ratio %.2f (target <= 1.0)   [cp: %s | engine: %s]\n",
            n, c, m, m / c, tc, tm }'
done
