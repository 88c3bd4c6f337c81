#!/bin/bash
# Every copy carries its card file's access and modification times as they
# were before the import, also where the engine reads the next files ahead:
# a card the kernel mounts (here ext4, relatime) moves a file's access time at
# its first read, so nothing may read a file before the copy has taken them.
# Onto an ext4 drive the kernel copies; onto an exFAT one (FUSE) the engine
# reads, with the read-ahead.
set -euo pipefail
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou ext4 CARD 256M)
n=8
for ((i = 1; i <= n; i++)); do
    fisier "$card/DCIM/100TEST/IMG_$i.JPG" 200000
    # Whole even seconds: exFAT keeps an access time to two seconds.
    touch -a -d "2021-03-0$i 10:00:00" "$card/DCIM/100TEST/IMG_$i.JPG"
    touch -m -d "2022-04-0$i 11:30:00" "$card/DCIM/100TEST/IMG_$i.JPG"
done
inainte=$(cd "$card/DCIM/100TEST" && stat -c '%n %X %Y' -- * | LC_ALL=C sort)

for fel in ext4 exfat; do
    drive=$(disc_nou "$fel" DEST 256M)
    configureaza "$drive" Import AUTO_EJECT 0 VERIFICARE nu
    motor --card "$card"
    [ "$RC" = 0 ] || esec "$fel: engine exit $RC"
    [ "$(cheie final)" = "gata: $n fisiere copiate, 0 erau deja pe hard" ] ||
        esec "$fel: final '$(cheie final)'"
    copii=$(cd "$drive/Import" && stat -c '%n %X %Y' -- *.JPG | LC_ALL=C sort)
    [ "$copii" = "$inainte" ] || esec "$fel: times not kept:
card before the import:
$inainte
copies:
$copii"
    # The next import finds the card's access times moved by this one's reads.
    while read -r f _; do
        touch -a -d "@$(awk -v f="$f" '$1 == f { print $2 }' <<<"$inainte")" "$card/DCIM/100TEST/$f"
    done <<<"$inainte"
done
echo PASS
