#!/bin/bash
# The destination drive dies in the middle of an import: a FUSE drive whose
# daemon is killed while a large file is being copied into it. The drive is
# slow beyond the first MiB of a file, so that copy lasts far longer than the
# test and the pull always lands inside it, however fast or loaded the
# machine. The files already there stay counted, nothing is reported copied
# that is not, the final begins "hard scos" and the message names
# "N fisiere copiate din M"; the card stays.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 2G)
baza=$(disc_nou ext4 BAZA 2G)
fisier "$card/DCIM/100TEST/A.JPG" 500000
fisier "$card/DCIM/100TEST/B.JPG" 500000
fisier "$card/DCIM/100TEST/C.MOV" 700000000
fisier "$card/DCIM/100TEST/D.JPG" 500000
# A and B are on the drive already (same size and time): they count at once.
mkdir -p "$baza/Import"
cp -p "$card/DCIM/100TEST/A.JPG" "$card/DCIM/100TEST/B.JPG" "$baza/Import/"

# The drive: the ext4 folder seen through FUSE, mounted below the test's own
# folder (so the disk tools clean it up, also dead).
drive=$DISCURI_DIR/mnt/DRIVE
mkdir -p "$drive"
"$DRAVONA_DISC_FARA_FSYNC" --lent $((1 << 20)) "$baza" "$drive" -f &
daemon=$!
# A failed step must not leave it holding the engine (and this test's output).
trap 'kill -KILL "$daemon" 2>/dev/null || true; discuri_curata' EXIT
for ((i = 0; i < 6000; i++)); do
    disc_montat "$drive" && [ -d "$drive/Import" ] && break
    kill -0 "$daemon" 2>/dev/null || esec "the FUSE drive did not start"
    sleep 0.01
done
[ -d "$drive/Import" ] || esec "the FUSE drive never mounted"

configureaza "$drive" Import AUTO_EJECT 1
motor_fundal --card "$card"
# The counts go out at least once a second while C.MOV is copied, and its copy
# lasts minutes: when they show A and B, the copy is running.
for ((i = 0; i < 6000; i++)); do
    [ "$(cheie done)" = 2 ] && break
    kill -0 "$MPID" 2>/dev/null || break
    sleep 0.01
done
[ "$(cheie done)" = 2 ] || esec "the present files were not counted"
[ "$(cheie state)" = running ] || esec "the engine ended before the pull"
# The destination's folder looked at just before the pull: the kernel keeps
# answering from its cache for a moment after the daemon is gone, so only the
# copy's own error can tell that the drive left.
stat "$drive/Import" >/dev/null
kill -STOP "$MPID"
kill -KILL "$daemon"
wait "$daemon" 2>/dev/null || true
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
