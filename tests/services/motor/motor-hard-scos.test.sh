#!/bin/bash
# The destination drive dies in the middle of an import: an exFAT drive whose
# FUSE daemon is killed while a large file is being copied. The files already
# there stay counted, nothing is reported copied that is not, the final begins
# "hard scos" and the message names "N fisiere copiate din M"; the card stays.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 2G)
drive=$(disc_nou exfat DRIVE 2G)
fisier "$card/DCIM/100TEST/A.JPG" 500000
fisier "$card/DCIM/100TEST/B.JPG" 500000
fisier "$card/DCIM/100TEST/C.MOV" 700000000
fisier "$card/DCIM/100TEST/D.JPG" 500000
# A and B are on the drive already (same size and time): they count at once.
mkdir -p "$drive/Import"
cp -p "$card/DCIM/100TEST/A.JPG" "$card/DCIM/100TEST/B.JPG" "$drive/Import/"

# The daemon serving this drive, and no other.
daemon=$(disc_daemon "$drive") || esec "no FUSE daemon found for $drive"

configureaza "$drive" Import AUTO_EJECT 1
motor_fundal --card "$card"
for ((i = 0; i < 6000; i++)); do
    [ "$(cheie done)" = 2 ] && break
    sleep 0.01
done
[ "$(cheie done)" = 2 ] || esec "the present files were not counted"
# The destination's folder looked at just before the pull: the kernel keeps
# answering from its cache for a moment after the daemon is gone, so only the
# copy's own error can tell that the drive left.
stat "$drive/Import" >/dev/null
kill -STOP "$MPID"
kill -KILL "$daemon"
kill -CONT "$MPID"
wait "$MPID" || true

[ "$(cheie state)" = finished ] || esec "state"
final=$(cheie final)
[[ $final == "hard scos"* ]] || esec "final '$final'"
[ "$(cheie done)" = 2 ] && [ "$(cheie total)" = 4 ] || esec "counts"
[ "$(cheie mesaj_titlu "$D/import.mesaj")" = "HARDUL A FOST SCOS" ] || esec "message title"
[[ $(cheie mesaj "$D/import.mesaj") == *"2 fisiere copiate din 4"* ]] || esec "message text"
mountpoint -q "$card" || esec "the card was unmounted after a failure"
[ -z "$("$SONDA" coada)" ] || esec "queued although nothing new was placed"
grep -q 'Import terminat: hard scos' "$D/jurnal.log" || esec "log"
echo PASS
