#!/bin/bash
# "--verifica" over 4 pairs of 1 GiB files against openssl and sha256sum
# hashing the same 8 files one after the other, with the peak memory of
# "--verifica". Run as root from a built tree:
#
#   bench/verifica.sh [DRAVONA [OTHER_DRAVONA...]]   (default: build/bin/dravona)
#
# Further programs (another build, say the one before a change) are measured
# in the same rounds, so their figures stand side by side with the first's.
# RUNDE rounds (default: a whole number of balanced sets, bench/runde.sh);
# in each every contender runs once, each one after every other equally often
# over a set. The files sit on an ext4 image (sparse,
# in $BENCH_DIR or /var/tmp) attached to a loop device with direct I/O, so
# every contender reads the real disk and none profits from the host's cache
# of the image. The page cache is dropped before each contender. A run that
# does not report every pair "OK" with its size, or a hasher that does not
# print every digest, stops the benchmark: nothing is scored from it.
# Ratios are of medians, with the lowest and highest of the rounds' own
# ratios. Targets: at most 0.4x openssl, 0.25x sha256sum, 40 MiB peak.
set -euo pipefail
aici=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
programe=("$@")
[ ${#programe[@]} -gt 0 ] || programe=("${DRAVONA_EXE:-$aici/../build/bin/dravona}")
for p in "${programe[@]}"; do
    [ -x "$p" ] || { echo "no program at $p" >&2; exit 1; }
done
[ "$(id -u)" = 0 ] || { echo "run as root (loop devices, drop_caches)" >&2; exit 1; }
source "$aici/runde.sh"
runde=${RUNDE:-$(ordine_runde $((${#programe[@]} + 2)))}
[[ $runde =~ ^[1-9][0-9]*$ ]] || { echo "RUNDE must be a positive number" >&2; exit 1; }

source "$aici/../tests/tools/discuri.sh"
discuri_init "$(mktemp -d "${BENCH_DIR:-/var/tmp}/dravona-bench-verifica.XXXXXX")"

mnt=$(disc_nou ext4 BENCH 10G)
losetup --direct-io=on "$(disc_loop "$mnt")"

perechi=4
marime=1073741824
echo "fixture: $perechi pairs of 1 GiB on ext4 at $mnt (loop, direct I/O)" >&2
head -c "$marime" /dev/urandom >"$mnt/s1"
fisiere=()
for i in $(seq 1 $perechi); do
    [ "$i" = 1 ] || cp "$mnt/s1" "$mnt/s$i"
    cp "$mnt/s1" "$mnt/d$i"
    printf '%s\t%s\n' "$mnt/s$i" "$mnt/d$i" >>"$DISCURI_DIR/lista"
    fisiere+=("$mnt/s$i" "$mnt/d$i")
done
sync
amprenta=$(sha256sum <"$mnt/s1" | cut -d' ' -f1)

golire() { sync; echo 3 >/proc/sys/vm/drop_caches; }

# Each contender: a name, a check of its output, a command.
nume=() verificari=() comenzi=()
for p in "${programe[@]}"; do
    nume+=("dravona --verifica")
    verificari+=(verifica_ok)
    comenzi+=("$(printf '%q ' "$p" --verifica "$DISCURI_DIR/lista")")
done
if [ ${#programe[@]} -gt 1 ]; then
    for i in "${!programe[@]}"; do nume[i]="dravona[$i] --verifica"; done
fi
nume+=("openssl dgst -sha256" "sha256sum")
verificari+=(openssl_ok sha256sum_ok)
comenzi+=("$(printf '%q ' openssl dgst -sha256 "${fisiere[@]}")")
comenzi+=("$(printf '%q ' sha256sum "${fisiere[@]}")")
n=${#nume[@]}
i_openssl=$((n - 2))
i_sha256sum=$((n - 1))

# The output checks: every pair or file, in order, with the right answer.
verifica_ok() {
    local asteptat
    asteptat=$(for _ in $(seq 1 $perechi); do printf 'OK\t%s\n' $marime; done)
    [ "$(cat "$1")" = "$asteptat" ]
}
openssl_ok() {
    local asteptat
    asteptat=$(for f in "${fisiere[@]}"; do printf 'SHA2-256(%s)= %s\n' "$f" "$amprenta"; done)
    [ "$(cat "$1")" = "$asteptat" ]
}
sha256sum_ok() {
    local asteptat
    asteptat=$(for f in "${fisiere[@]}"; do printf '%s  %s\n' "$amprenta" "$f"; done)
    [ "$(cat "$1")" = "$asteptat" ]
}

# masoara I ROUND: runs contender I once; its wall seconds and peak RSS (KiB)
# go into timp[I,ROUND] and rss[I,ROUND].
declare -A timp rss
masoara() {
    local i=$1 r=$2 cod=0 sec kib
    golire
    /usr/bin/time -f '%e %M' -o "$DISCURI_DIR/timp" bash -c "exec ${comenzi[i]}" \
        >"$DISCURI_DIR/iesire" 2>"$DISCURI_DIR/erori" || cod=$?
    if [ "$cod" != 0 ] || ! "${verificari[i]}" "$DISCURI_DIR/iesire"; then
        echo "round $r: ${nume[i]} did not finish its work (exit $cod); output:" >&2
        head -c 2000 "$DISCURI_DIR/iesire" "$DISCURI_DIR/erori" >&2
        exit 1
    fi
    read -r sec kib < <(tail -n1 "$DISCURI_DIR/timp")
    timp[$i,$r]=$sec
    rss[$i,$r]=$kib
    printf 'round %d  %-24s %7.2f s  %8.1f MiB peak\n' "$r" "${nume[i]}" "$sec" \
        "$(echo "$kib / 1024" | bc -l)"
}

for r in $(seq 1 "$runde"); do
    for i in $(ordine "$n" "$r"); do
        masoara "$i" "$r"
    done
done

mediana() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
timpi() { local r; for r in $(seq 1 "$runde"); do echo "${timp[$1,$r]}"; done; }
# raport I J: the ratio of the medians of I and J, then the lowest and highest
# of the rounds' ratios.
raport() {
    local r m_i m_j
    m_i=$(mediana $(timpi "$1"))
    m_j=$(mediana $(timpi "$2"))
    local runda=()
    for r in $(seq 1 "$runde"); do
        runda+=("$(echo "scale=6; ${timp[$1,$r]} / ${timp[$2,$r]}" | bc)")
    done
    printf '%.2fx  (rounds %.2f-%.2f)' "$(echo "scale=6; $m_i / $m_j" | bc)" \
        "$(printf '%s\n' "${runda[@]}" | sort -g | head -n1)" \
        "$(printf '%s\n' "${runda[@]}" | sort -g | tail -n1)"
}

echo
echo "medians of $runde rounds:"
for i in $(seq 0 $((n - 1))); do
    printf '  %-24s %7.2f s  (%s-%s)\n' "${nume[i]}" "$(mediana $(timpi "$i"))" \
        "$(timpi "$i" | sort -g | head -n1)" "$(timpi "$i" | sort -g | tail -n1)"
done
echo
for i in "${!programe[@]}"; do
    eticheta="--verifica"
    if [ "$i" != 0 ]; then
        eticheta="--verifica [$i]"
    fi
    [ ${#programe[@]} = 1 ] || echo "program [$i]: ${programe[i]}"
    echo "$eticheta / openssl:   $(raport "$i" $i_openssl)   (target <= 0.4)"
    echo "$eticheta / sha256sum: $(raport "$i" $i_sha256sum)   (target <= 0.25)"
    peak=0
    for r in $(seq 1 "$runde"); do
        if ((rss[$i,$r] > peak)); then peak=${rss[$i,$r]}; fi
    done
    printf '%s peak RSS:   %.1f MiB (target <= 40)\n' "$eticheta" "$(echo "$peak / 1024" | bc -l)"
done
