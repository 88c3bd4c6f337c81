#!/bin/bash
# The backup mirror against `cp -r --preserve=timestamps` + `sync` of the same
# files between ext4 images (4 x 1 GiB, then 5000 x 300 KB), both at the
# mirror's own priority (nice 10, best-effort I/O 7), with the cache flushes
# each asked of its drive; then how long elibereaza takes to stop a large
# copy. As root, from a built tree:
#
#   bash bench/backup.sh [BACKUP_BENCH [OTHER_BACKUP_BENCH...]]
#
# (default: $DRAVONA_BUILD_DIR/bin/backup_bench, else build/bin/backup_bench).
# Further programs (the build before a change) are measured in the same
# rounds, so their figures stand beside the first's. RUNDE rounds (default: a
# whole number of balanced sets, bench/runde.sh); in each every contender
# runs once on each set (SETURI="mari mici"), each one after every other
# equally often over a set, the page cache dropped before each; a set's rounds
# follow one another, after one cp + sync that is not scored. The images sit in
# $BENCH_DIR or /var/tmp on loop devices with direct I/O, so every contender
# writes to the real disk; cp writes into a folder of the backup drive's own
# image, as the mirror does (with an image of its own, the run after a cp was
# about a second slower, whoever it was). A flush is a flush request completed by the
# destination's loop device (/sys/block/loopN/stat, field 16), counted from
# the start of the contender to its end. A mirror that does not end with
# every file named on the backup drive, no partial file left and its queue
# empty, or a cp that leaves a file out, stops the benchmark: nothing is
# scored from it. Ratios are of medians, with the lowest and highest of the
# rounds' own ratios. Targets: mirror / cp at most 1.1, at most 100 flushes
# for the 5000 small files.
set -euo pipefail
radacina=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
programe=("$@")
[ ${#programe[@]} -gt 0 ] || programe=("${DRAVONA_BUILD_DIR:-$radacina/build}/bin/backup_bench")
for p in "${programe[@]}"; do
    [ -x "$p" ] || { echo "no backup_bench at $p (build it first)" >&2; exit 1; }
done
[ "$(id -u)" = 0 ] || { echo "run as root (loop devices, drop_caches)" >&2; exit 1; }
source "$radacina/bench/runde.sh"
runde=${RUNDE:-$(ordine_runde $((${#programe[@]} + 1)))}
seturi=${SETURI:-mari mici} # "mari" (4 x 1 GiB), "mici" (5000 x 300 KB)
[[ $runde =~ ^[1-9][0-9]*$ ]] || { echo "RUNDE must be a positive number" >&2; exit 1; }

source "$radacina/tests/tools/discuri.sh"
discuri_init "$(mktemp -d "${BENCH_DIR:-/var/tmp}/dravona-bench-backup.XXXXXX")"
home=$(mktemp -d /tmp/dravona-bench-home.XXXXXX)
trap 'rm -rf "$home"; discuri_curata' EXIT
export HOME=$home
unset XDG_DATA_HOME
coada=$HOME/.local/share/Dravona/backup.coada

S=$(disc_nou ext4 SURSA 8G)
B=$(disc_nou ext4 BACKUP 8G)
for d in "$S" "$B"; do losetup --direct-io=on "$(disc_loop "$d")"; done
C=$B/cp
flushuri() { awk '{ print $16 }' "/sys/block/$(basename "$(disc_loop "$1")")/stat"; }

"${programe[0]}" genereaza "$S/mari" 4 1073741824
"${programe[0]}" genereaza "$S/mici" 5000 307200
sync
declare -A titlu=([mari]="4 x 1 GiB" [mici]="5000 x 300 KB")

# Each contender: a name and how it runs on a set (its destination, a check).
nume=("cp + sync")
for i in "${!programe[@]}"; do
    if [ ${#programe[@]} = 1 ]; then nume+=("backup"); else nume+=("backup[$i]"); fi
done
n=${#nume[@]}

golire() { sync; echo 3 >/proc/sys/vm/drop_caches; }
curata() {
    rm -rf "${C:?}" "${B:?}/mari" "${B:?}/mici"
    mkdir "$C"
    fstrim "$B" 2>/dev/null || true
}
# gata DIR SET: exactly the set's files (a partial file left would be one
# more), each of its size.
gata() {
    local f
    f=$(find "$1/$2" -type f -printf '%s\n' | sort | uniq -c | sed 's/^ *//')
    case $2 in
    mari) [ "$f" = "4 1073741824" ] ;;
    mici) [ "$f" = "5000 307200" ] ;;
    esac || return 1
    # The first and the last file byte for byte; the sizes of all above.
    for f in $(ls "$S/$2" | sed -n '1p;$p'); do cmp -s "$S/$2/$f" "$1/$2/$f" || return 1; done
}

# masoara I SET ROUND: runs contender I once on SET; its seconds and the
# flushes of its destination go into timp[I,SET,ROUND], flush[I,SET,ROUND].
declare -A timp flush
masoara() {
    local i=$1 set=$2 r=$3 dest f0 f1 t0 t1
    curata
    golire
    f0=$(flushuri "$B")
    if [ "$i" = 0 ]; then
        dest=$C
        t0=$(date +%s.%N)
        nice -n 10 ionice -c2 -n7 bash -c 'cp -r --preserve=timestamps "$1" "$2" && sync' _ \
            "$S/$set" "$C/"
        t1=$(date +%s.%N)
    else
        dest=$B
        t0=$(date +%s.%N)
        if ! "${programe[i - 1]}" oglinda "$S" "$set" "$B" >/dev/null; then
            echo "round $r: ${nume[i]} on ${titlu[$set]} did not finish its run" >&2
            exit 1
        fi
        t1=$(date +%s.%N)
        if [ -e "$coada" ]; then
            echo "round $r: ${nume[i]} on ${titlu[$set]} left its entry queued" >&2
            exit 1
        fi
    fi
    f1=$(flushuri "$B")
    if ! gata "$dest" "$set"; then
        echo "round $r: ${nume[i]} on ${titlu[$set]} did not copy every file whole" >&2
        exit 1
    fi
    timp[$i,$set,$r]=$(echo "$t1 - $t0" | bc -l)
    flush[$i,$set,$r]=$((f1 - f0))
    printf 'round %d  %-14s %-14s %8.2f s  %6d flushes\n' "$r" "${titlu[$set]}" "${nume[i]}" \
        "${timp[$i,$set,$r]}" "${flush[$i,$set,$r]}"
}

# A set's rounds run one after the other, after one cp that is not scored:
# the first run after the other set's (or the generation) was up to 3 s slower
# here, whoever it was.
for set in $seturi; do
    echo "warm-up, not scored:"
    masoara 0 "$set" 0
    for r in $(seq 1 "$runde"); do
        for i in $(ordine "$n" "$r"); do
            masoara "$i" "$set" "$r"
        done
    done
done
curata

mediana() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
timpi() { local r; for r in $(seq 1 "$runde"); do echo "${timp[$1,$2,$r]}"; done; }
flushi() { local r; for r in $(seq 1 "$runde"); do echo "${flush[$1,$2,$r]}"; done; }

echo
printf '%-14s %-14s %10s %14s %10s %10s\n' set contender "median s" "(rounds)" flushes ratio
for set in $seturi; do
    for i in $(seq 0 $((n - 1))); do
        m=$(mediana $(timpi "$i" "$set"))
        raport=""
        if [ "$i" != 0 ]; then
            runda=()
            for r in $(seq 1 "$runde"); do
                runda+=("$(echo "scale=6; ${timp[$i,$set,$r]} / ${timp[0,$set,$r]}" | bc)")
            done
            raport=$(printf '%.2f (rounds %.2f-%.2f)' \
                "$(echo "scale=6; $m / $(mediana $(timpi 0 "$set"))" | bc)" \
                "$(printf '%s\n' "${runda[@]}" | sort -g | head -n1)" \
                "$(printf '%s\n' "${runda[@]}" | sort -g | tail -n1)")
        fi
        printf '%-14s %-14s %10.2f %14s %10s   %s\n' "${titlu[$set]}" "${nume[i]}" "$m" \
            "($(timpi "$i" "$set" | sort -g | head -n1 | xargs printf '%.1f')-$(timpi "$i" "$set" | sort -g | tail -n1 | xargs printf '%.1f'))" \
            "$(mediana $(flushi "$i" "$set"))" "$raport"
    done
done
echo "(targets: backup / cp + sync <= 1.1 on both sets; <= 100 flushes for 5000 files)"
[ ${#programe[@]} = 1 ] || for i in "${!programe[@]}"; do echo "backup[$i]: ${programe[i]}"; done

for i in "${!programe[@]}"; do
    read -r oprit oprit_max median maxim < <("${programe[i]}" oprire "$S" mari "$B" 7)
    printf 'elibereaza during a 1 GiB copy, %s: run stopped after %s ms (max %s), callback after %s ms (max %s), 7 stops\n' \
        "${nume[i + 1]}" "$oprit" "$oprit_max" "$median" "$maxim"
done
