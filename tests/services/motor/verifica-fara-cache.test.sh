#!/bin/bash
# A copy that went bad on the drive after it was written must fail the check,
# although the page cache still holds the good bytes. The drive is ext4 on a
# loop device with direct I/O; its bytes are changed in the image underneath,
# which the file system above cannot know.
set -euo pipefail
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init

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
echo "ok"
