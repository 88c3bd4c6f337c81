#!/bin/bash
# "--verifica" over 4 pairs of 1 GiB files against openssl and sha256sum
# hashing the same 8 files one after the other, with the peak memory of
# "--verifica". Run as root from a built tree:
#
#   bench/verifica.sh [path/to/dravona]      (default: build/bin/dravona)
#
# The files sit on an ext4 image (sparse, in $BENCH_DIR or /var/tmp) attached
# to a loop device with direct I/O, so every contender reads the real disk and
# none profits from the host's cache of the image. The page cache is dropped
# before each contender. Targets: at most 0.6x openssl, 0.25x sha256sum,
# 40 MiB peak.
set -euo pipefail
aici=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exe=${1:-${DRAVONA_EXE:-$aici/../build/bin/dravona}}
[ -x "$exe" ] || { echo "no program at $exe" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "run as root (loop devices, drop_caches)" >&2; exit 1; }

source "$aici/../tests/tools/discuri.sh"
discuri_init "$(mktemp -d "${BENCH_DIR:-/var/tmp}/dravona-bench-verifica.XXXXXX")"

mnt=$(disc_nou ext4 BENCH 10G)
losetup --direct-io=on "$(disc_loop "$mnt")"

echo "fixture: 4 pairs of 1 GiB on ext4 at $mnt (loop, direct I/O)" >&2
head -c 1G /dev/urandom >"$mnt/s1"
for i in 1 2 3 4; do
    [ "$i" = 1 ] || cp "$mnt/s1" "$mnt/s$i"
    cp "$mnt/s1" "$mnt/d$i"
    printf '%s\t%s\n' "$mnt/s$i" "$mnt/d$i" >>"$DISCURI_DIR/lista"
done
fisiere=("$mnt"/s1 "$mnt"/d1 "$mnt"/s2 "$mnt"/d2 "$mnt"/s3 "$mnt"/d3 "$mnt"/s4 "$mnt"/d4)
sync

golire() { sync; echo 3 >/proc/sys/vm/drop_caches; }

# masoara NAME CMD...: wall seconds and peak RSS (KiB) into $sec and $rss.
masoara() {
    local nume=$1; shift
    golire
    /usr/bin/time -f '%e %M' -o "$DISCURI_DIR/timp" "$@" >"$DISCURI_DIR/iesire.${nume%% *}"
    read -r sec rss <"$DISCURI_DIR/timp"
    printf '%-22s %7.2f s  %8.1f MiB peak\n' "$nume" "$sec" "$(echo "$rss / 1024" | bc -l)"
}

masoara "dravona --verifica" "$exe" --verifica "$DISCURI_DIR/lista"
t_verifica=$sec; rss_verifica=$rss
[ "$(grep -c '^OK	1073741824$' "$DISCURI_DIR/iesire.dravona")" = 4 ] \
    || { echo "--verifica did not report 4 OK pairs" >&2; exit 1; }
masoara "openssl dgst -sha256" openssl dgst -sha256 "${fisiere[@]}"
t_openssl=$sec
masoara "sha256sum" sha256sum "${fisiere[@]}"
t_sha256sum=$sec

raport() { printf '%.2f' "$(echo "scale=4; $1 / $2" | bc)"; }
echo
echo "--verifica / openssl:   $(raport "$t_verifica" "$t_openssl")x   (target <= 0.6)"
echo "--verifica / sha256sum: $(raport "$t_verifica" "$t_sha256sum")x   (target <= 0.25)"
printf '%s %.1f MiB (target <= 40)\n' "--verifica peak RSS:   " "$(echo "$rss_verifica / 1024" | bc -l)"
