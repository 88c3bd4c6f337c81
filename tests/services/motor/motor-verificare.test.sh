#!/bin/bash
# VERIFICARE "da" against a drive that damages a copy after it was written:
# the program's own verification (reading past the page cache) finds it, the
# bad copy is deleted so it cannot pass for present later, the import ends
# incomplete with "ESUAT" and the "IMPORT INCOMPLET" message, and the card
# stays mounted. The damage is done in the drive's image, under the file
# system, at the moment the engine calls the verification.
# Then a drive too small: what does not fit fails, leaves nothing, and the
# rest goes on.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 512M)
drive=$(disc_nou ext4 DEST 256M)
loop=$(disc_loop "$drive")
losetup --direct-io=on "$loop"
for f in A B C D; do
    fisier "$card/DCIM/100TEST/$f.JPG" 3000000
done

# The program, with the drive going bad just before it verifies.
strica_la_verificare "$drive" "$loop"

configureaza "$drive" Import VERIFICARE da
motor --card "$card"
[ "$RC" != 0 ] || esec "a failed import exited 0"
[ "$(cheie state)" = finished ] || esec "state"
final=$(cheie final)
[[ $final == *ESUAT* && $final == *"1 AU ESUAT"* ]] || esec "final '$final'"
[[ $final != oprit* && $final != "hard scos"* ]] || esec "final '$final'"
[ "$(cheie done)" = 3 ] && [ "$(cheie total)" = 4 ] || esec "counts"
[ "$(cheie mesaj_titlu "$D/import.mesaj")" = "IMPORT INCOMPLET" ] || esec "message title"
[[ $(cheie mesaj "$D/import.mesaj") =~ [0-9]+\ AU\ ESUAT ]] || esec "message text"
[ ! -e "$drive/Import/C.JPG" ] || esec "the damaged copy is still there"
for f in A B D; do
    cmp -s "$card/DCIM/100TEST/$f.JPG" "$drive/Import/$f.JPG" || esec "good copy $f"
done
grep -q 'Verificare esuata (DIF).*C.JPG' "$D/jurnal.log" || esec "no log line for the bad copy"
mountpoint -q "$card" || esec "the card was unmounted after a failure"
[ "$("$SONDA" coada)" = "$drive	Import" ] || esec "the good copies were not queued"

# The next import, with a sound drive, copies the missing file again.
MOTOR_BIN=$DRAVONA_EXE
cp "$card/DCIM/100TEST/C.JPG" "$DISCURI_DIR/C.JPG"
motor --card "$card"
[ "$RC" = 0 ] || esec "second run exit $RC"
[[ $(cheie final) == *"1 fisiere copiate si verificate, 3 erau deja pe hard"* ]] ||
    esec "second run final $(cheie final)"
cmp -s "$DISCURI_DIR/C.JPG" "$drive/Import/C.JPG" || esec "C.JPG copied again"
! mountpoint -q "$card" || esec "the card stayed mounted after a success (AUTO_EJECT 1)"

# The drive fills up during the copy (the engine's own space check passed
# before it): held paused on its first file while another program takes all
# but 30 MB.
card=$(disc_nou exfat PLIN 256M)
mic=$(disc_nou ext4 MIC 320M)
for f in X1 X2 X3; do
    fisier "$card/DCIM/100TEST/$f.MOV" 20000000
done
fisier "$card/DCIM/100TEST/Y.JPG" 1000
configureaza "$mic" Import VERIFICARE nu
motor_fundal --card "$card"
comanda_la_pornire pauza
asteapta paused
liber=$(($(stat -f -c '%a * %S' "$mic")))
fallocate -l $((liber - 30000000)) "$mic/.altcineva" || esec "fallocate"
comanda continua
RC=0
wait "$MPID" || RC=$?
rm -f "$mic/.altcineva"
[ "$RC" != 0 ] || esec "full drive: exit 0"
final=$(cheie final)
[[ $final =~ ([0-9]+)\ AU\ ESUAT ]] || esec "full drive: final '$final'"
esuate=${BASH_REMATCH[1]}
((esuate >= 1)) || esec "full drive: nothing failed"
[ "$(cheie done)" = $((4 - esuate)) ] || esec "full drive: done $(cheie done) with $esuate failed"
fara_partiale "$mic"
[ "$(ls "$mic/Import" | wc -l)" = $((4 - esuate)) ] || esec "full drive: $(ls "$mic/Import")"
for f in "$mic"/Import/*; do
    cmp -s "$f" "$card/DCIM/100TEST/${f##*/}" || esec "full drive: $f differs"
done
[ -f "$mic/Import/Y.JPG" ] || esec "full drive: the small file after the failure was not copied"
[ "$(cheie mesaj_titlu "$D/import.mesaj")" = "IMPORT INCOMPLET" ] || esec "full drive: message"
mountpoint -q "$card" || esec "full drive: card unmounted"
echo PASS
