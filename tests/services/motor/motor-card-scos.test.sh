#!/bin/bash
# The card pulled in the middle of a file: its FUSE daemon killed while the
# worker copies into an exFAT drive, also through FUSE, so that the kernel's
# copy (copy_file_range) is the call that fails, with "not connected" and no
# word of which side. The drive is still there: the import ends as the
# card's loss, never "hard scos", and what was copied stays.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 1G)
drive=$(disc_nou exfat DEST 1G)
fisier "$card/DCIM/100TEST/A.JPG" 300000
fisier "$card/DCIM/100TEST/B.MOV" 500000000
fisier "$card/DCIM/100TEST/C.JPG" 300000
daemon=$(disc_daemon "$card") || esec "no FUSE daemon for $card"

configureaza "$drive" Import AUTO_EJECT 0
card_scos_la "$card" B.MOV
motor_fundal --card "$card"
card_scos_in B.MOV "$daemon"

final=$(cheie final)
[[ $final != "hard scos"* ]] || esec "the card's loss reported as the drive's: '$final'"
[[ $final == "ESUAT: cardul a fost scos"* ]] || esec "final '$final'"
[ "$(cheie mesaj_titlu "$D/import.mesaj")" = "CARDUL A FOST SCOS" ] ||
    esec "message '$(cheie mesaj_titlu "$D/import.mesaj")'"
grep -q 'Cardul nu mai raspunde' "$D/jurnal.log" || esec "no log line"
disc_montat "$drive" && [ -d "$drive/Import" ] || esec "the drive went too"
[ -f "$drive/Import/A.JPG" ] || esec "A.JPG lost"
[ ! -e "$drive/Import/B.MOV" ] || esec "a half copy under its name"
fara_partiale "$drive/Import"
echo PASS
