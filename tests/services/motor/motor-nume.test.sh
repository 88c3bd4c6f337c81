#!/bin/bash
# File names are bytes: a card whose names are not UTF-8, or hold a TAB or a
# line feed, is copied and verified like any other, every name kept exactly.
# (exFAT stores UTF-16 names, so this card is an ext4 image.)
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou ext4 CARD 256M)
drive=$(disc_nou ext4 DEST 256M)
nume=($'A\xff\xfe.JPG' $'B\tTAB.JPG' $'C\nLF.JPG' $'D \xc3\xa9.JPG' $'E\xe9\tX\n.JPG' 'F.JPG')
for n in "${nume[@]}"; do
    fisier "$card/DCIM/100TEST/$n" 2000000
done

configureaza "$drive" Import VERIFICARE da AUTO_EJECT 0
motor --card "$card"
[ "$RC" = 0 ] || esec "exit $RC"
[[ $(cheie final) == "gata: 6 fisiere copiate si verificate, 0 erau deja pe hard" ]] ||
    esec "final '$(cheie final)'"
for n in "${nume[@]}"; do
    cmp -s "$card/DCIM/100TEST/$n" "$drive/Import/$n" || esec "copy of $(printf %q "$n")"
done
[ "$(find "$drive/Import" -type f -printf x | wc -c)" = 6 ] || esec "extra files: $(ls -b "$drive/Import")"
! grep -q 'stearsa\|neverificata' "$D/jurnal.log" || esec "a copy was rejected"

motor --card "$card"
[ "$RC" = 0 ] || esec "second run exit $RC"
[[ $(cheie final) == "gata: 0 fisiere copiate, 6 erau deja pe hard" ]] ||
    esec "second run final '$(cheie final)'"
echo PASS
