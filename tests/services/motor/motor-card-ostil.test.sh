#!/bin/bash
# A card that changes under the engine while it is paused before its first
# file (an ext4 image: a FAT card holds no FIFOs or links). A file replaced by
# a FIFO or a device fails alone, at once, and the rest is copied; a card
# folder replaced by a link to a folder outside the card, or a file by a link
# to one, is never read through: nothing from outside reaches the drive.
# Onto an ext4 drive the kernel copies; onto an exFAT one (FUSE) the engine
# reads, with the next files read ahead: the same holds for both.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

mkdir -p "$DISCURI_DIR/afara"
printf 'secret din afara cardului\n' >"$DISCURI_DIR/afara/SECRET.JPG"
printf 'alt secret\n' >"$DISCURI_DIR/afara/ALT.JPG"

# A silence limit well below the test's own: a worker blocked in open would
# show as "nu a mai raspuns" after it.
export DRAVONA_LIMITA_LUCRATOR=20
for fel in ext4 exfat; do
    card=$(disc_nou ext4 CARD 256M)
    drive=$(disc_nou "$fel" DEST 512M)
    rm -f "$D/jurnal.log"
    for f in 100TEST/A.JPG 100TEST/FIFO.JPG 100TEST/DEV.JPG 100TEST/B.JPG 101TEST/SECRET.JPG \
        102TEST/LEG.JPG; do
        fisier "$card/DCIM/$f" 100000
    done
    configureaza "$drive" Import AUTO_EJECT 0
    motor_fundal --card "$card"
    comanda_la_pornire pauza
    asteapta paused
    rm "$card/DCIM/100TEST/FIFO.JPG" "$card/DCIM/100TEST/DEV.JPG" "$card/DCIM/102TEST/LEG.JPG"
    mkfifo "$card/DCIM/100TEST/FIFO.JPG"
    mknod "$card/DCIM/100TEST/DEV.JPG" c 1 3
    rm -rf "$card/DCIM/101TEST"
    ln -s "$DISCURI_DIR/afara" "$card/DCIM/101TEST"
    ln -s "$DISCURI_DIR/afara/ALT.JPG" "$card/DCIM/102TEST/LEG.JPG"
    comanda continua
    wait "$MPID" || true

    final=$(cheie final)
    [[ $final == "2 din 6 fisiere copiate, 4 AU ESUAT" ]] || esec "$fel: final '$final'"
    # A worker blocked in the FIFO's open would have fallen silent and been
    # given up ("nu a mai raspuns"), however long the machine took.
    ! grep -q 'nu a mai raspuns' "$D/jurnal.log" || esec "$fel: the worker waited on the FIFO"
    for f in A B; do
        cmp -s "$card/DCIM/100TEST/$f.JPG" "$drive/Import/$f.JPG" || esec "$fel: $f.JPG not copied"
    done
    [ "$(find "$drive/Import" -type f | wc -l)" = 2 ] || esec "$fel: extra files: $(ls -a "$drive/Import")"
    ! grep -rqs secret "$drive/Import" || esec "$fel: data from outside the card reached the drive"
    for f in FIFO DEV SECRET LEG; do
        grep -q "Copiere esuata (errno [0-9]*, sursa): .*/$f.JPG" "$D/jurnal.log" || esec "$fel: $f.JPG not reported"
    done
done
echo PASS
