#!/bin/bash
# The card during the verification, VERIFICARE "da", on an exFAT card through
# FUSE and an ext4 drive:
# 1. A pause asked for as the verification starts: the status says "paused"
#    with the verification's own counts and "phase=verifying", so the panel
#    does not take it for a copy gone back to 0; the run then ends "GATA".
# 2. Card files changed after they were copied (one truncated, one written
#    over in place): their complete copies stay, byte for byte, the files are
#    reported changed on the card, the import ends incomplete and the card
#    stays mounted.
# 3. The card stops answering (its FUSE daemon stopped) during the
#    verification: within the worker's silence limit the import ends
#    incomplete, every copy kept as not verified, no verifier left behind and
#    the card not ejected.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

# A program that runs COMMAND (in its own shell) when the engine calls the
# verification. Sets and exports MOTOR_BIN.
la_verificare() { # COMMAND
    MOTOR_BIN=$DISCURI_DIR/dravona-la-verificare
    cat >"$MOTOR_BIN" <<SCRIPT
#!/bin/bash
if [ "\$1" = --verifica ]; then
    $1
fi
exec "$DRAVONA_EXE" "\$@"
SCRIPT
    chmod +x "$MOTOR_BIN"
    export MOTOR_BIN
}

# ---- 1: a paused verification
card=$(disc_nou exfat PAUZA 256M)
drive=$(disc_nou ext4 DEST1 256M)
for f in A B C D E; do
    fisier "$card/DCIM/100TEST/$f.JPG" 200000
done
la_verificare "printf pauza >'$D/import.comanda.tmp' && mv -f '$D/import.comanda.tmp' '$D/import.comanda'"
configureaza "$drive" Import VERIFICARE da AUTO_EJECT 0
motor_fundal --card "$card"
asteapta paused
[ "$(cheie phase)" = verifying ] || esec "pause: no phase=verifying"
[ "$(cheie done)" = 0 ] && [ "$(cheie total)" = 5 ] && [ "$(cheie bytes_done)" = 0 ] ||
    esec "pause: not the verification's counts"
comanda continua
RC=0
wait "$MPID" || RC=$?
[ "$RC" = 0 ] || esec "pause: exit $RC"
[[ $(cheie final) == "gata: 5 fisiere copiate si verificate, 0 erau deja pe hard" ]] ||
    esec "pause: final '$(cheie final)'"

# A paused copy carries no phase: its counts are the copy's.
drive=$(disc_nou ext4 DEST1B 256M)
configureaza "$drive" Import VERIFICARE da AUTO_EJECT 0
MOTOR_BIN=$DRAVONA_EXE
motor_fundal --card "$card"
comanda_la_pornire pauza
asteapta paused
[ -z "$(cheie phase)" ] || esec "copy pause: phase '$(cheie phase)'"
comanda continua
wait "$MPID" || esec "copy pause: exit"

# ---- 2: a card file changed after its copy
card=$(disc_nou exfat SCHIMB 256M)
drive=$(disc_nou ext4 DEST2 256M)
mkdir -p "$DISCURI_DIR/ref2"
for f in A B C D; do
    fisier "$card/DCIM/100TEST/$f.JPG" 3000000
    # Taken long before the import, as on a camera: a change now moves the
    # time (FAT and exFAT keep it to a second or two).
    touch -d '2026-06-01 12:00:00' "$card/DCIM/100TEST/$f.JPG"
    cp "$card/DCIM/100TEST/$f.JPG" "$DISCURI_DIR/ref2/"
done
la_verificare "truncate -s 1000 '$card/DCIM/100TEST/C.JPG'
    printf STRICAT | dd of='$card/DCIM/100TEST/D.JPG' bs=1 seek=100 conv=notrunc status=none"
configureaza "$drive" Import VERIFICARE da AUTO_EJECT 1
motor --card "$card"
[ "$RC" != 0 ] || esec "changed: exit 0"
final=$(cheie final)
[[ $final == *ESUAT* && $final == *"schimbat pe card"* ]] || esec "changed: final '$final'"
[[ $final != *"AU ESUAT"* ]] || esec "changed: the copy was counted failed: '$final'"
for f in A B C D; do
    cmp -s "$DISCURI_DIR/ref2/$f.JPG" "$drive/Import/$f.JPG" || esec "changed: copy $f lost or changed"
done
! grep -q 'copia a fost stearsa' "$D/jurnal.log" || esec "changed: a copy was deleted"
grep -q 'schimbat pe card dupa copiere.*C.JPG' "$D/jurnal.log" || esec "changed: no log line for C"
grep -q 'schimbat pe card dupa copiere.*D.JPG' "$D/jurnal.log" || esec "changed: no log line for D"
[[ $final == *"2 fisiere s-au schimbat"* ]] || esec "changed: count in '$final'"
[ "$(cheie mesaj_titlu "$D/import.mesaj")" = "IMPORT INCOMPLET" ] || esec "changed: message title"
[[ $(cheie mesaj "$D/import.mesaj") == *"schimbat pe card"* ]] || esec "changed: message"
mountpoint -q "$card" || esec "changed: the card was ejected"

# ---- 3: the card hangs during the verification
card=$(disc_nou exfat BLOCAT 256M)
drive=$(disc_nou ext4 DEST3 256M)
mkdir -p "$DISCURI_DIR/ref3"
for f in A B C; do
    fisier "$card/DCIM/100TEST/$f.JPG" 1000000
    cp "$card/DCIM/100TEST/$f.JPG" "$DISCURI_DIR/ref3/"
done
daemon=$(disc_daemon "$card") || esec "hang: no FUSE daemon for $card"
# The daemon stays stopped until this test lets it go, also when it fails or
# is killed on its time limit.
trap 'kill -CONT '"$daemon"' 2>/dev/null; discuri_curata' EXIT
(setsid /bin/bash -c 'while [ -e "/proc/$1" ]; do sleep 0.5; done; kill -CONT "$2"' \
    garda "$$" "$daemon" </dev/null >/dev/null 2>&1 &)
la_verificare "kill -STOP $daemon"
configureaza "$drive" Import VERIFICARE da AUTO_EJECT 1
export DRAVONA_LIMITA_LUCRATOR=15
motor_fundal --card "$card"
# The engine must end by itself; the test's own time limit catches a hang.
RC=0
wait "$MPID" || RC=$?
unset DRAVONA_LIMITA_LUCRATOR
[ "$RC" != 0 ] || esec "hang: exit 0"
[ "$(cheie state)" = finished ] || esec "hang: state"
final=$(cheie final)
[[ $final == *ESUAT* && $final == *"verificarea nu a mai raspuns"* ]] || esec "hang: final '$final'"
[ "$(cheie mesaj_titlu "$D/import.mesaj")" = "IMPORT INCOMPLET" ] || esec "hang: message title"
grep -q 'Copie pastrata neverificata (verificarea nu a mai raspuns).*A.JPG' "$D/jurnal.log" ||
    esec "hang: copies not logged as kept unverified"
for c in /proc/[0-9]*/cmdline; do
    if tr '\0' '\n' <"$c" 2>/dev/null | grep -qxF -- --verifica; then
        tr '\0' '\n' <"$c" 2>/dev/null | grep -qF "$D/" && esec "hang: a verifier is left: ${c%/cmdline}"
    fi
done
kill -CONT "$daemon"
for f in A B C; do
    cmp -s "$DISCURI_DIR/ref3/$f.JPG" "$drive/Import/$f.JPG" || esec "hang: copy $f lost or changed"
done
mountpoint -q "$card" || esec "hang: the card was ejected"
echo PASS
