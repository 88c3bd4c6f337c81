#!/bin/bash
# The import engine against cp -r --preserve=timestamps + sync, VERIFICARE
# "nu", on three cards:
#   camera   exFAT through FUSE -> ext4: 1000 x 300 KB photos and 2 x 256 MB clips
#   mari     ext4 -> ext4: 4 x 1 GiB
#   mici     ext4 -> ext4: 5000 x 300 KB
# and the engine's start-up on the camera card: from its launch to the first
# byte written into the destination folder (an inotify watch set before the
# launch, bench/motor_bench.cpp).
#
#   bench/motor.sh [BUILD_DIR [OTHER_BUILD_DIR...]]     as root (loop devices)
#
# Further builds (the one before a change, say) run in the same rounds, so
# their figures stand beside the first's. RUNDE rounds (default: a whole
# number of balanced sets, bench/runde.sh); in each, every contender runs
# once per card, each one after every other equally often over a set; a
# card's rounds follow one another, after one cp + sync that is not scored.
# The images sit in $BENCH_DIR or /var/tmp on loop devices with direct I/O, so
# no contender reads the host's cache of them. Before each contender the
# destination is emptied and synced and the page cache dropped; then the
# contender's own program is read back in (the engine is launched by the
# running program, whose libraries are in memory; cp and sync are run once),
# so no figure counts loading the program from disk. A run that does not end
# with every file in place (the engine's final "gata: N fisiere copiate", N the
# card's count, and N files in its folder; cp's folder holding them all)
# stops the benchmark before anything is scored. Ratios are of the medians,
# with the lowest and highest of the rounds' own ratios. SETURI picks the
# cards ("camera mari mici").
# Targets: engine / cp at most 1.0 on every card, start-up at most 0.15 s.
set -euo pipefail
SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -gt 0 ] || set -- "$SRC/build"
builduri=()
for b in "$@"; do
    b=$(cd "$b" && pwd)
    [ -x "$b/bin/dravona" ] && [ -f "$b/share/dravona/card-import.sh" ] ||
        { echo "build first: $b/bin/dravona, $b/share/dravona/card-import.sh" >&2; exit 2; }
    builduri+=("$b")
done
CRONOMETRU=${builduri[0]}/bin/motor_bench
[ -x "$CRONOMETRU" ] || { echo "build first: $CRONOMETRU" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "run as root (loop devices, drop_caches)" >&2; exit 1; }
source "$SRC/bench/runde.sh"
runde=${RUNDE:-$(ordine_runde $((${#builduri[@]} + 1)))}
[[ $runde =~ ^[1-9][0-9]*$ ]] || { echo "RUNDE must be a positive number" >&2; exit 1; }
seturi=(${SETURI:-camera mari mici})

source "$SRC/tests/tools/discuri.sh"
discuri_init "$(mktemp -d "${BENCH_DIR:-/var/tmp}/dravona-bench-motor.XXXXXX")"

export HOME=$DISCURI_DIR/home
D=$HOME/.local/share/Dravona
mkdir -p -m 700 "$D"
exfat=$(disc_nou exfat CAMERA 2G)
card=$(disc_nou ext4 CARD 8G)
drive=$(disc_nou ext4 DRIVE 16G)
for m in "$exfat" "$card" "$drive"; do losetup --direct-io=on "$(disc_loop "$m")"; done

# N files of BYTES random bytes under DIR, split between two camera folders.
fisiere() { # DIR N BYTES PREFIX EXT
    local i n
    mkdir -p "$1/DCIM/100" "$1/DCIM/101"
    head -c $(($2 * $3)) /dev/urandom >"$DISCURI_DIR/bloc"
    for ((i = 0; i < $2; i++)); do
        printf -v n '%s_%04d.%s' "$4" "$i" "$5"
        dd if="$DISCURI_DIR/bloc" of="$1/DCIM/$((100 + i % 2))/$n" bs="$3" skip="$i" count=1 \
            status=none
    done
    rm -f "$DISCURI_DIR/bloc"
}
echo "fixtures..." >&2
declare -A sursa numar
for set in "${seturi[@]}"; do
    case $set in
        camera)
            sursa[camera]=$exfat
            fisiere "$exfat" 1000 300000 IMG JPG
            fisiere "$exfat/clipuri" 2 268435456 CLIP MOV
            numar[camera]=1002
            ;;
        mari)
            sursa[mari]=$card/mari
            fisiere "$card/mari" 4 1073741824 CLIP MOV
            numar[mari]=4
            ;;
        mici)
            sursa[mici]=$card/mici
            fisiere "$card/mici" 5000 300000 IMG JPG
            numar[mici]=5000
            ;;
        *) echo "unknown card $set" >&2; exit 1 ;;
    esac
done
sync

# Each contender: a name and how it runs.
nume=() fel=()
for i in "${!builduri[@]}"; do
    if [ ${#builduri[@]} -gt 1 ]; then nume+=("engine[$i]"); else nume+=(engine); fi
    fel+=("$i")
done
nume+=("cp + sync")
fel+=(cp)
n=${#nume[@]}
i_cp=$((n - 1))

# The destination emptied, everything synced, the page cache dropped, then
# the programs PROGRAM... read back in (each run once with --version).
golire() { # PROGRAM...
    local p
    rm -rf "$drive/cp" "$drive/motor"
    sync
    echo 3 >/proc/sys/vm/drop_caches
    for p in "$@"; do
        "$p" --version >/dev/null 2>&1 || true
    done
}
esuat() { # ROUND CONTENDER WHY
    echo "round $1: ${nume[$2]} did not finish its work: $3" >&2
    [ -f "$D/import.stare" ] && sed 's/^/  stare: /' "$D/import.stare" >&2
    [ -f "$D/jurnal.log" ] && tail -n 5 "$D/jurnal.log" | sed 's/^/  jurnal: /' >&2
    exit 1
}
numara() { find "$1" -type f -not -name '.*' | wc -l; }

# masoara SET I ROUND: contender I once on card SET; its seconds go into
# timp[SET,I,ROUND], an engine's start-up into pornire[SET,I,ROUND].
declare -A timp pornire
masoara() {
    local set=$1 i=$2 r=$3 b t0 t1 linie cod=0 asteptat
    asteptat="gata: ${numar[$set]} fisiere copiate, 0 erau deja pe hard"
    if [ "${fel[i]}" = cp ]; then
        golire cp sync
        t0=$EPOCHREALTIME
        cp -r --preserve=timestamps "${sursa[$set]}" "$drive/cp" && sync || cod=$?
        t1=$EPOCHREALTIME
        [ "$cod" = 0 ] || esuat "$r" "$i" "exit $cod"
        [ "$(numara "$drive/cp")" = "${numar[$set]}" ] || esuat "$r" "$i" "$(numara "$drive/cp") files"
        timp[$set,$i,$r]=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
        printf 'round %d  %-7s %-12s %7.2f s\n' "$r" "$set" "${nume[i]}" "${timp[$set,$i,$r]}"
        return
    fi
    b=${builduri[${fel[i]}]}
    printf 'DEST_DRIVE="%s"\nDEST_FOLDER="motor"\nAUTO_EJECT="0"\nVERIFICARE="nu"\n' "$drive" \
        >"$D/config.conf"
    rm -f "$D/import.stare" "$D/import.mesaj"
    # The program and the tools the engine runs before its first byte.
    golire bash flock mv find sort setsid rm
    "$b/bin/dravona" --copiere-motor montari >/dev/null
    # The folder is there before the launch, for the watch; the engine takes
    # a folder that is there as it is.
    mkdir "$drive/motor"
    linie=$(DRAVONA_DATE=$D DRAVONA_BIN=$b/bin/dravona \
        "$CRONOMETRU" "$drive/motor" /bin/bash "$b/share/dravona/card-import.sh" \
        --card "${sursa[$set]}") || cod=$?
    [ "$cod" = 0 ] || esuat "$r" "$i" "exit $cod ($linie)"
    grep -qxF "final=$asteptat" "$D/import.stare" || esuat "$r" "$i" "final"
    [ "$(numara "$drive/motor")" = "${numar[$set]}" ] || esuat "$r" "$i" "$(numara "$drive/motor") files"
    read -r _ p _ t <<<"$linie"
    timp[$set,$i,$r]=$t
    pornire[$set,$i,$r]=$p
    printf 'round %d  %-7s %-12s %7.2f s   start-up %.3f s\n' "$r" "$set" "${nume[i]}" "$t" "$p"
}

echo "load before: $(uptime)"
# A card's rounds run one after the other, after one cp that is not scored:
# the first run after another card's was slower here, whoever it was.
for set in "${seturi[@]}"; do
    echo "warm-up, not scored:"
    masoara "$set" "$i_cp" 0
    for r in $(seq 1 "$runde"); do
        for i in $(ordine "$n" "$r"); do
            masoara "$set" "$i" "$r"
        done
    done
done
echo "load after: $(uptime)"

mediana() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
valori() { # ARRAY SET I
    local -n a=$1
    local r
    for r in $(seq 1 "$runde"); do echo "${a[$2,$3,$r]}"; done
}
# raport SET I J: the ratio of the medians of I and J, then the lowest and
# highest of the rounds' ratios.
raport() {
    local r m_i m_j runda=()
    m_i=$(mediana $(valori timp "$1" "$2"))
    m_j=$(mediana $(valori timp "$1" "$3"))
    for r in $(seq 1 "$runde"); do
        runda+=("$(echo "scale=6; ${timp[$1,$2,$r]} / ${timp[$1,$3,$r]}" | bc)")
    done
    printf '%.2f (rounds %.2f-%.2f)' "$(echo "scale=6; $m_i / $m_j" | bc)" \
        "$(printf '%s\n' "${runda[@]}" | sort -g | head -n1)" \
        "$(printf '%s\n' "${runda[@]}" | sort -g | tail -n1)"
}

echo
echo "medians of $runde rounds:"
for set in "${seturi[@]}"; do
    case $set in
        camera) titlu="exFAT (FUSE) -> ext4, 1000 x 300 KB + 2 x 256 MB" ;;
        mari) titlu="ext4 -> ext4, 4 x 1 GiB" ;;
        mici) titlu="ext4 -> ext4, 5000 x 300 KB" ;;
    esac
    echo "$titlu"
    for i in $(seq 0 $((n - 1))); do
        printf '  %-12s %7.2f s  (%s-%s)\n' "${nume[i]}" "$(mediana $(valori timp "$set" "$i"))" \
            "$(valori timp "$set" "$i" | sort -g | head -n1)" "$(valori timp "$set" "$i" | sort -g | tail -n1)"
    done
    for i in "${!builduri[@]}"; do
        echo "  ${nume[i]} / cp + sync: $(raport "$set" "$i" $i_cp)   (target <= 1.0)"
    done
done
if [[ " ${seturi[*]} " == *" camera "* ]]; then
    echo
    for i in "${!builduri[@]}"; do
        printf '%s start-up to the first byte, camera card (1002 files): median %.3f s (%s-%s)   (target <= 0.15)\n' \
            "${nume[i]}" "$(mediana $(valori pornire camera "$i"))" \
            "$(valori pornire camera "$i" | sort -g | head -n1)" "$(valori pornire camera "$i" | sort -g | tail -n1)"
    done
fi
[ ${#builduri[@]} = 1 ] || for i in "${!builduri[@]}"; do echo "engine[$i]: ${builduri[i]}"; done
