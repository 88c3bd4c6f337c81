#!/bin/bash
# The panel's count of a card (exFAT through FUSE) against an ext4 destination
# folder that holds half of its files, for 2 500, 5 000 and 10 000 files: the
# first count right after the card is mounted (nothing cached by the FUSE
# driver or the kernel), its time per file and growth against the smallest
# card, the best of three warm counts after it; beside it the engine's own
# listing of the same card (find | sort), also just after mounting, which
# every import pays anyway. As root, from a built tree:
#   bash bench/numarare.sh   (DRAVONA_BUILD_DIR to pick the build)
set -euo pipefail
radacina=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prog=${DRAVONA_BUILD_DIR:-$radacina/build}/bin/numarare_bench
[ -x "$prog" ] || { echo "build numarare_bench first" >&2; exit 1; }

source "$radacina/tests/tools/discuri.sh"
discuri_init

ms() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N); echo $(((t1 - t0) / 1000000)); }
listare() { find "$1" -mindepth 1 -name '.*' -prune -o -type f -printf '%p\t%s\0' | sort -z; }

remonteaza() { # CARD: mounted afresh, nothing cached
    local loop
    loop=$(disc_loop "$1")
    disc_demonteaza "$1"
    echo 3 >/proc/sys/vm/drop_caches
    disc_monteaza exfat "$loop" "$1"
}

printf '%7s %7s %10s %10s %9s %10s %12s %8s\n' fisiere deja "rece ms" "us/fisier" crestere \
    "cald ms" "find rece ms" "raport"
baza=
for n in 2500 5000 10000; do
    card=$(disc_nou exfat "C$n" 256M)
    dest=$(disc_nou ext4 "D$n" 256M)
    "$prog" genereaza "$card" "$dest/Poze" "$n"
    sync
    remonteaza "$card"
    read -r f d _ rece _ < <("$prog" numara "$card" "$dest/Poze" 1)
    read -r _ _ _ _ cald < <("$prog" numara "$card" "$dest/Poze" 3)
    remonteaza "$card"
    t_find=$(ms listare "$card")
    per=$(echo "scale=1; $rece * 1000 / $f" | bc -l)
    [ -n "$baza" ] || baza=$per
    cr=$(echo "scale=2; $per / $baza" | bc -l)
    raport=$(echo "scale=2; $rece / $t_find" | bc -l)
    printf '%7d %7d %10.1f %10.1f %8.2fx %10.1f %12d %7.2fx\n' "$f" "$d" "$rece" "$per" "$cr" \
        "$cald" "$t_find" "$raport"
    disc_scoate "$card"
    disc_scoate "$dest"
done
echo "crestere: cold time per file against the 2 500-file card (1.00x = linear)"
echo "raport: the cold count against the engine's cold listing of the same card"
