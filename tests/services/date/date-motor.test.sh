#!/bin/bash
# The engine's writes into the data folder: a data file that is a symbolic
# link is refused and never written through (nor is the file it points to
# created), and a data file that is a folder is refused too; every refusal
# ends "finished" with a failure and a message the panel shows.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 256M)
drive=$(disc_nou ext4 DEST 256M)
fisier "$card/DCIM/100TEST/A.JPG" 1000
afara=$DISCURI_DIR/afara
mkdir -p "$afara"

refuzat() { # LABEL
    [ "$RC" != 0 ] || esec "$1: exit 0"
    [ "$(cheie state)" = finished ] || esec "$1: state $(cheie state)"
    [[ $(cheie final) == ESUAT* ]] || esec "$1: final $(cheie final)"
    [ "$(cheie mesaj_titlu "$D/import.mesaj")" = "DATE NEPERMISE" ] ||
        esec "$1: message $(cheie mesaj_titlu "$D/import.mesaj")"
    [ -z "$(find "$drive" -mindepth 1 -not -path "$drive/lost+found*")" ] || esec "$1: copied"
}
curata() {
    rm -rf "${D:?}"/* "${afara:?}"/*
    configureaza "$drive" Foto AUTO_EJECT 0
}

for nume in import.lock config.conf jurnal.log import.stare import.mesaj import.comanda \
    backup.coada backup.coada.lock import.verifica import.rezultate import.card import.respinse \
    import.legaturi; do
    curata
    : >"$D/jurnal.log"
    [ "$nume" = config.conf ] && cp "$D/config.conf" "$afara/victima"
    [ -e "$afara/victima" ] || printf 'neatins\n' >"$afara/victima"
    cp "$afara/victima" "$afara/martor"
    ln -sfn "$afara/victima" "$D/$nume"
    ln -sfn "$afara/lipsa" "$D/$nume.lipsa" # a dangling one is no data file: left alone
    motor --card "$card"
    refuzat "link $nume"
    cmp -s "$afara/victima" "$afara/martor" || esec "link $nume: written through"
    [ ! -e "$afara/lipsa" ] || esec "link $nume: created what a link points to"
    if [ "$nume" != jurnal.log ]; then
        grep -q "legat simbolic: $D/$nume" "$D/jurnal.log" || esec "link $nume: not logged"
    fi
done

# Folders in the place of data files (the links folder is one by right; a
# queue that cannot be written lets the import go on, see motor-esecuri).
for nume in import.lock import.rezultate import.card import.verifica import.comanda jurnal.log; do
    curata
    mkdir -p "$D/$nume/ceva"
    motor --card "$card"
    refuzat "folder $nume"
    [ -d "$D/$nume/ceva" ] || esec "folder $nume: removed"
    [ "$(ls -A "$D/$nume")" = ceva ] || esec "folder $nume: written into: $(ls -A "$D/$nume")"
done

# A FIFO, whose open would wait for a reader for ever.
for nume in import.lock jurnal.log backup.coada.lock import.stare; do
    curata
    mkfifo "$D/$nume"
    motor --card "$card"
    refuzat "fifo $nume"
    # The status replaces its own name, as it replaces a link there.
    [ "$nume" = import.stare ] || [ -p "$D/$nume" ] || esec "fifo $nume: replaced"
done

# The same data folder without any of it imports as before.
curata
motor --card "$card"
[ "$RC" = 0 ] || esec "clean data folder: exit $RC"
[ -f "$drive/Foto/A.JPG" ] || esec "clean data folder: not copied"
echo PASS
