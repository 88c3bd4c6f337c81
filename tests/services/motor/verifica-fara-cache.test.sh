#!/bin/bash
# A copy that went bad on the drive after it was written must fail the check,
# although the page cache still holds the good bytes: both when those pages
# can be dropped and when another program holds one of them (mapped and
# locked), so that the kernel keeps it whatever the check asks. The drive is
# ext4 on a loop device with direct I/O; its bytes are changed in the image
# underneath, which the file system above cannot know.
set -euo pipefail
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
# The holder of the pages keeps the drive busy: it goes before the cleanup.
opreste_tinerea() {
    if [ -n "${TINE_PID:-}" ]; then
        kill "$TINE_PID" 2>/dev/null || true
        wait "$TINE_PID" 2>/dev/null || true
        TINE_PID=
    fi
}
trap 'opreste_tinerea; discuri_curata' EXIT

esec() { echo "FAIL: $*" >&2; exit 1; }

mnt=$(disc_nou ext4 DEST 64M)
loop=$(disc_loop "$mnt")
img=$(losetup -n -O BACK-FILE "$loop")
losetup --direct-io=on "$loop"
[ "$(losetup -n -O DIO "$loop" | tr -d ' ')" = 1 ] || esec "direct I/O not on for $loop"

sursa="$DISCURI_DIR/sursa"
copie="$mnt/copie"
head -c 3M /dev/urandom >"$sursa"
cp "$sursa" "$copie"
sync
lista="$DISCURI_DIR/lista"
printf '%s\t%s\n' "$sursa" "$copie" >"$lista"

out=$("$DRAVONA_EXE" --verifica "$lista")
[ "$out" = "OK	3145728" ] || esec "good copy: got '$out'"

# The copy's second block, as the file system placed it.
bs=$(stat -f -c %S "$mnt")
bloc=$(debugfs -R "bmap /copie 1" "$loop" 2>/dev/null | tr -d '[:space:]')
[[ $bloc =~ ^[0-9]+$ && $bloc -gt 0 ]] || esec "no block for the copy: '$bloc'"
cat "$copie" >/dev/null   # its pages are in the cache now
printf 'STRICAT-PE-DISC!' | dd of="$img" bs=1 seek=$((bloc * bs + 100)) conv=notrunc,fsync status=none

# A cached read still sees the good copy...
cmp -s "$sursa" "$copie" || esec "the cache no longer holds the old bytes; the test shows nothing"
[ "$(sha256sum <"$sursa")" = "$(sha256sum <"$copie")" ] || esec "sha256sum of the cached copy differs"

# ...the verification reads the drive.
out=$("$DRAVONA_EXE" --verifica "$lista")
[ "$out" = "DIF	$copie" ] || esec "damaged copy: got '$out'"

# And the damage is real: once the file's pages are dropped, cmp sees it too.
dd if="$copie" iflag=nocache count=0 status=none
if cmp -s "$sursa" "$copie"; then esec "the image change did not reach the file"; fi

# A second copy, one page of it held in the cache by another program: a page
# in the middle, so that a check of the file's first pages would miss it.
tinut="$mnt/tinut"
cp "$sursa" "$tinut"
sync
printf '%s\t%s\n' "$sursa" "$tinut" >"$lista"
pagina=$(getconf PAGESIZE)
la=$((2 * 1024 * 1024))
bloc=$(debugfs -R "bmap /tinut $((la / bs))" "$loop" 2>/dev/null | tr -d '[:space:]')
[[ $bloc =~ ^[0-9]+$ && $bloc -gt 0 ]] || esec "no block for the held copy: '$bloc'"
coproc TINE { exec "$DRAVONA_TOOLS_BIN/tine-in-cache" "$tinut" "$la" "$pagina"; }
tinut_gata=
read -r -u "${TINE[0]}" tinut_gata || true
[ "$tinut_gata" = tinut ] || esec "the page was not held"

out=$("$DRAVONA_EXE" --verifica "$lista")
[ "$out" = "OK	3145728" ] || esec "good copy with a held page: got '$out'"

printf 'STRICAT-PE-DISC!' | dd of="$img" bs=1 seek=$((bloc * bs + 100)) conv=notrunc,fsync status=none
# The file's other pages are gone; a cached read still gets the held one...
dd if="$tinut" iflag=nocache count=0 status=none
cmp -s "$sursa" "$tinut" || esec "the held page did not keep the old bytes; the test shows nothing"

# ...the verification reads the drive beneath it.
out=$("$DRAVONA_EXE" --verifica "$lista")
[ "$out" = "DIF	$tinut" ] || esec "damaged copy with a held page: got '$out'"

opreste_tinerea
dd if="$tinut" iflag=nocache count=0 status=none
if cmp -s "$sursa" "$tinut"; then esec "the image change did not reach the held copy"; fi
echo "ok"
