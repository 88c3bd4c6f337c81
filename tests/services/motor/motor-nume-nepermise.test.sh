#!/bin/bash
# Names the drive cannot hold: "a:b.JPG" on an exFAT drive (FAT's rule too;
# the FUSE FAT driver here reports no free space at all), and a name of 200
# letters "ă" (400 bytes) from an exFAT card on an ext4 drive (255 bytes at
# most). The other files are copied; the message says what is wrong with the
# name, never to look at the free space.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

nume_gresit() { # WHY TITLE WORDS NAME
    [ "$RC" != 0 ] || esec "$1: exit 0"
    [[ $(cheie final) == "1 din 2 fisiere copiate, 1 AU ESUAT" ]] || esec "$1: final '$(cheie final)'"
    local titlu text
    titlu=$(cheie mesaj_titlu "$D/import.mesaj")
    text=$(cheie mesaj "$D/import.mesaj")
    [ "$titlu" = "$2" ] || esec "$1: title '$titlu'"
    [[ $text == *"$3"* && $text == *"$4"* ]] || esec "$1: message '$text'"
    [[ $text != *spatiul* ]] || esec "$1: blamed on the space: '$text'"
}

card=$(disc_nou ext4 CARD 256M)
fat=$(disc_nou exfat EXDEST 512M)
fisier "$card/DCIM/100TEST/a:b.JPG" 100000
fisier "$card/DCIM/100TEST/BUN.JPG" 100000
configureaza "$fat" Import AUTO_EJECT 0
motor --card "$card"
nume_gresit "colon on exFAT" "NUME NEPERMIS" "caractere nepermise" "a:b.JPG"
cmp -s "$card/DCIM/100TEST/BUN.JPG" "$fat/Import/BUN.JPG" || esec "BUN.JPG not copied"

lung=
for ((i = 0; i < 200; i++)); do
    lung+=ă
done
excard=$(disc_nou exfat EXCARD 256M)
drive=$(disc_nou ext4 DEST 512M)
fisier "$excard/DCIM/100TEST/$lung.JPG" 100000 || esec "the card refused the long name"
fisier "$excard/DCIM/100TEST/BUN.JPG" 100000
configureaza "$drive" Import AUTO_EJECT 0
motor --card "$excard"
nume_gresit "too long for ext4" "NUME PREA LUNG" "prea lung" "$lung.JPG"
cmp -s "$excard/DCIM/100TEST/BUN.JPG" "$drive/Import/BUN.JPG" || esec "BUN.JPG not copied"
echo PASS
