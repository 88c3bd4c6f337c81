#!/bin/bash
# The destination folder, or a folder above it below the drive's root, is a
# symbolic link leaving the drive (or a file): the engine refuses with
# "FOLDER NECREAT" and a reason a user can read, copies nothing anywhere,
# queues nothing for the backup and leaves the card mounted. A folder made by
# the engine is made beneath the drive, as the panel makes it.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 256M)
drive=$(disc_nou ext4 DEST 256M)
afara=$DISCURI_DIR/afara
fisier "$card/DCIM/100TEST/A.JPG" 1000
fisier "$card/DCIM/100TEST/B.JPG" 2000

# FOLDER | what is placed on the drive first | words expected in the message
while IFS='|' read -r folder pregatire motiv; do
    find "$drive" -mindepth 1 -not -path "$drive/lost+found*" -delete
    rm -rf "$afara"
    mkdir -p "$afara"
    (cd "$drive" && eval "$pregatire")
    configureaza "$drive" "$folder" AUTO_EJECT 1
    motor --card "$card"
    [ "$RC" != 0 ] || esec "'$folder': exit 0"
    [ "$(cheie state)" = finished ] || esec "'$folder': state"
    [[ $(cheie final) == ESUAT* ]] || esec "'$folder': final '$(cheie final)'"
    [ "$(cheie mesaj_titlu "$D/import.mesaj")" = "FOLDER NECREAT" ] ||
        esec "'$folder': message $(cheie mesaj_titlu "$D/import.mesaj")"
    [[ $(cheie mesaj "$D/import.mesaj") == *"$motiv"* ]] ||
        esec "'$folder': reason '$(cheie mesaj "$D/import.mesaj")'"
    [ -z "$(find "$afara" -mindepth 1)" ] || esec "'$folder': wrote outside the drive: $(find "$afara")"
    [ -z "$(find "$drive" -name '*.JPG')" ] || esec "'$folder': copied: $(find "$drive" -name '*.JPG')"
    [ -z "$("$SONDA" coada)" ] || esec "'$folder': queued"
    mountpoint -q "$card" || esec "'$folder': card unmounted"
done <<CAZURI
Import|ln -s "$afara" Import|„Import” e o legătură
Foto/2024|ln -s "$afara" Foto|„Foto” e o legătură
Foto/2024/Nunta|mkdir Foto && ln -s "$afara" Foto/2024|„2024” e o legătură
Import|mkdir Alt && ln -s Alt Import|„Import” e o legătură
Import|touch Import|„Import” e un fișier
CAZURI

# A sound folder several levels deep is made and copied into.
find "$drive" -mindepth 1 -not -path "$drive/lost+found*" -delete
configureaza "$drive" "Foto/2024/Nunta" AUTO_EJECT 0
motor --card "$card"
[ "$RC" = 0 ] || esec "deep folder: exit $RC, final '$(cheie final)'"
cmp -s "$card/DCIM/100TEST/B.JPG" "$drive/Foto/2024/Nunta/B.JPG" || esec "deep folder: not copied"
echo PASS
