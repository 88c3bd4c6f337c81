#!/bin/bash
# Listing cards and destination volumes starts no outside program: the only
# execve strace sees is the tool's own.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init

c=$(disc_nou exfat CARD 64G); mkdir "$c/DCIM"
f=$(disc_nou fat32 FOTO 4G); mkdir "$f/DCIM"
disc_nou ext4 DRIVE 1G >/dev/null
disc_nou ext4 NEMONTAT 1G partitioned >/dev/null

tool=$DRAVONA_TOOLS_BIN/volume
for cmd in carduri externe; do
    log=$DISCURI_DIR/strace.$cmd
    strace -f -qq -e trace=execve,execveat -o "$log" "$tool" "$cmd" >"$DISCURI_DIR/out.$cmd"
    n=$(grep -c 'execve' "$log" || true)
    if [ "$n" != 1 ]; then
        echo "volume $cmd started $((n - 1)) program(s):" >&2
        cat "$log" >&2
        exit 1
    fi
done

# And the listings did find the images, so the check above saw real work.
grep -q "^CARD	$c	" "$DISCURI_DIR/out.carduri"
grep -q "^FOTO	$f	" "$DISCURI_DIR/out.carduri"
grep -q "^DRIVE	" "$DISCURI_DIR/out.externe"
grep -qP "^NEMONTAT\t/media/[^\t]+/NEMONTAT\t0\t\d+\t0\tloop\d+p2\t0$" "$DISCURI_DIR/out.externe"
! grep -q "^CARD	" "$DISCURI_DIR/out.externe"
echo ok
