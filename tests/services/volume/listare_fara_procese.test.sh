#!/bin/bash
# Listing cards and destination volumes starts no outside program: the only
# execve strace sees is the tool's own. Nor does it open a loop device that is
# not ours: its owner's detach would be deferred while we hold it.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init

c=$(disc_nou exfat CARD 64G); mkdir "$c/DCIM"
f=$(disc_nou fat32 FOTO 4G); mkdir "$f/DCIM"
disc_nou ext4 DRIVE 1G >/dev/null
disc_nou ext4 NEMONTAT 1G partitioned >/dev/null
strain=$(mktemp -d /tmp/dravona-strain.XXXXXX)
trap 'discuri_curata; bash "$DRAVONA_TOOLS/discuri.sh" curata "$strain"' EXIT
bash "$DRAVONA_TOOLS/discuri.sh" garda $$ "$strain"
read -r sloop smnt < <(bash "$DRAVONA_TOOLS/discuri.sh" nou "$strain" exfat STRAIN 1G)
[ -n "$sloop" ] && mkdir "$smnt/DCIM"

tool=$DRAVONA_TOOLS_BIN/volume
for cmd in carduri externe; do
    log=$DISCURI_DIR/strace.$cmd
    strace -f -qq -e trace=execve,execveat,open,openat -o "$log" "$tool" "$cmd" >"$DISCURI_DIR/out.$cmd"
    n=$(grep -c 'execve' "$log" || true)
    if [ "$n" != 1 ]; then
        echo "volume $cmd started $((n - 1)) program(s):" >&2
        grep execve "$log" >&2
        exit 1
    fi
    if grep -F "\"$sloop\"" "$log" >&2; then
        echo "volume $cmd opened $sloop, a loop device of another test" >&2
        exit 1
    fi
done

# And the listings did find the images, so the check above saw real work.
grep -q "^CARD	$c	" "$DISCURI_DIR/out.carduri"
grep -q "^FOTO	$f	" "$DISCURI_DIR/out.carduri"
grep -q "^DRIVE	" "$DISCURI_DIR/out.externe"
grep -qP "^NEMONTAT\t/media/[^\t]+/NEMONTAT\t0\t\d+\t0\tloop\d+p2\t0$" "$DISCURI_DIR/out.externe"
# (set -e does not stop at a negated command: say it.)
! grep -q "^CARD	" "$DISCURI_DIR/out.externe" || exit 1
! grep -q "STRAIN" "$DISCURI_DIR/out.carduri" "$DISCURI_DIR/out.externe" || exit 1
echo ok
