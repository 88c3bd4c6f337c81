#!/bin/bash
# The backup mirror against `cp -r --preserve=timestamps` + `sync` of the same
# files between two ext4 images (4 x 1 GiB, then 5000 x 300 KB), measured side
# by side, and how long elibereaza takes to stop a large copy. As root, from a
# built tree:   bash bench/backup.sh   (DRAVONA_BUILD_DIR to pick the build)
set -euo pipefail
radacina=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prog=${DRAVONA_BUILD_DIR:-$radacina/build}/bin/backup_bench
[ -x "$prog" ] || { echo "build backup_bench first" >&2; exit 1; }

source "$radacina/tests/tools/discuri.sh"
discuri_init
home=$(mktemp -d /tmp/dravona-bench-home.XXXXXX)
trap 'rm -rf "$home"; discuri_curata' EXIT
export HOME=$home
unset XDG_DATA_HOME

S=$(disc_nou ext4 SURSA 8G)
C=$(disc_nou ext4 CP 8G)
B=$(disc_nou ext4 BACKUP 8G)

"$prog" genereaza "$S/mari" 4 1073741824
"$prog" genereaza "$S/mici" 5000 307200
sync

secunde() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null; t1=$(date +%s.%N); echo "$t1 - $t0" | bc -l; }
cu_sync() { cp -r --preserve=timestamps "$1" "$2" && sync; }

# The mirror's worker runs at nice 10 / best-effort I/O 7, so cp is timed at
# that priority too (the ratio that counts) and at the default one.
printf '%-16s %12s %12s %10s %8s %8s\n' set "cp+sync s" "cp@10 s" "backup s" ratio "ratio@0"
for set in mari mici; do
    "$prog" uita "$S/$set"
    t_cp0=$(secunde cu_sync "$S/$set" "$C/")
    rm -rf "${C:?}/$set"; fstrim "$C" 2>/dev/null || true
    "$prog" uita "$S/$set"
    t_cp=$(secunde nice -n 10 ionice -c2 -n7 bash -c 'cp -r --preserve=timestamps "$1" "$2" && sync' _ "$S/$set" "$C/")
    "$prog" uita "$S/$set"
    t_bk=$("$prog" oglinda "$S" "$set" "$B")
    case $set in mari) nume="4 x 1 GiB" ;; mici) nume="5000 x 300 KB" ;; esac
    printf '%-16s %12.2f %12.2f %10.2f %8.2f %8.2f\n' "$nume" "$t_cp0" "$t_cp" "$t_bk" \
        "$(echo "$t_bk / $t_cp" | bc -l)" "$(echo "$t_bk / $t_cp0" | bc -l)"
    rm -rf "${C:?}/$set" "${B:?}/$set"
    fstrim "$C" 2>/dev/null || true
    fstrim "$B" 2>/dev/null || true
done

read -r median maxim < <("$prog" oprire "$S" mari "$B" 7)
printf 'elibereaza during a 1 GiB copy: median %s ms, max %s ms (7 stops)\n' "$median" "$maxim"
