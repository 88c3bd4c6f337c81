#!/bin/bash
# The card dies while its copies are being verified: an exFAT card whose FUSE
# daemon is killed when the engine calls the verification. The copies on the
# drive may be the only readable ones left: every one stays, byte for byte,
# counted but not verified, and the import ends incomplete ("ESUAT" in the
# final, "IMPORT INCOMPLET" saying the card could not be read back).
# Then a verifier that fails outright (exit 2, no result line): the same.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 512M)
drive=$(disc_nou ext4 DEST 512M)
mkdir -p "$DISCURI_DIR/ref"
for f in A B C D E; do
    fisier "$card/DCIM/100TEST/$f.JPG" 5000000
    cp "$card/DCIM/100TEST/$f.JPG" "$DISCURI_DIR/ref/"
done

daemon=$(disc_daemon "$card") || esec "no FUSE daemon found for $card"

# The program, with the card's daemon killed once "verifying" is written.
MOTOR_BIN=$DISCURI_DIR/dravona-card-mort
cat >"$MOTOR_BIN" <<SCRIPT
#!/bin/bash
if [ "\$1" = --verifica ]; then
    grep -q '^state=verifying' "$D/import.stare" || exit 9
    kill -KILL $daemon
    while kill -0 $daemon 2>/dev/null; do sleep 0.01; done
fi
exec "$DRAVONA_EXE" "\$@"
SCRIPT
chmod +x "$MOTOR_BIN"
export MOTOR_BIN

pastrate() { # WHY
    local f
    [ "$(ls "$drive/Import" | wc -l)" = 5 ] || esec "$1: copies left: $(ls "$drive/Import")"
    for f in A B C D E; do
        cmp -s "$DISCURI_DIR/ref/$f.JPG" "$drive/Import/$f.JPG" || esec "$1: copy $f lost or changed"
    done
    [ "$RC" != 0 ] || esec "$1: exit 0"
    [ "$(cheie state)" = finished ] || esec "$1: state"
    final=$(cheie final)
    [[ $final == *ESUAT* && $final != oprit* && $final != "hard scos"* ]] || esec "$1: final '$final'"
    [[ $final != *"AU ESUAT"* ]] || esec "$1: copies reported failed: '$final'"
    [ "$(cheie done)" = 5 ] && [ "$(cheie total)" = 5 ] || esec "$1: counts"
    [ "$(cheie mesaj_titlu "$D/import.mesaj")" = "IMPORT INCOMPLET" ] || esec "$1: message title"
    [[ $(cheie mesaj "$D/import.mesaj") == *"Cardul nu s-a putut reciti"* ]] || esec "$1: message"
    ! grep -q 'copia a fost stearsa' "$D/jurnal.log" || esec "$1: a copy was deleted"
    [ "$("$SONDA" coada)" = "$drive	Import" ] || esec "$1: the copies were not queued"
}

configureaza "$drive" Import VERIFICARE da
motor --card "$card"
pastrate "card killed"
# Missing from the card, or no answer at all when the verifier meets the dead
# mount before it reads a file: either way the copy is kept and says so.
grep -qE 'Copie pastrata neverificata \((LIPSA|fara rezultat)\).*C.JPG' "$D/jurnal.log" || esec "no log line"

# A verifier that prints nothing and exits 2.
rm -rf "$drive/Import" "$D/jurnal.log" "$D/backup.coada"
card=$(disc_nou exfat CARD2 512M)
for f in A B C D E; do
    mkdir -p "$card/DCIM/100TEST"
    cp "$DISCURI_DIR/ref/$f.JPG" "$card/DCIM/100TEST/"
done
cat >"$MOTOR_BIN" <<SCRIPT
#!/bin/bash
[ "\$1" = --verifica ] && exit 2
exec "$DRAVONA_EXE" "\$@"
SCRIPT
motor --card "$card"
pastrate "verifier failed"
mountpoint -q "$card" || esec "the card was unmounted after an unverified import"
echo PASS
