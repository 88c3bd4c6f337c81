#!/bin/bash
# What counts as already on the drive. A copy this run placed is never proof
# that another card file is there: twins (one name, one size, one time) in two
# card folders, and names that differ only in case on an exFAT drive, all
# reach the drive. A copy that was never verified (the import stopped while
# verifying, or the card pulled while copying) does not pass for verified on
# the next run, with VERIFICARE "da" or "nu": that run compares it with the
# card first, and a copy that went bad meanwhile (same size, same time) is
# found and replaced.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 512M)
drive=$(disc_nou ext4 DEST 1G)
exdrive=$(disc_nou exfat EXDEST 512M)

# Same size, same time, other bytes: uncompressed RAW files in two folders,
# and names that differ only in case.
fisier "$card/DCIM/100CANON/IMG_0001.CR2" 300000
fisier "$card/DCIM/101CANON/IMG_0001.CR2" 300000
fisier "$card/DCIM/100CANON/IMG_0002.JPG" 200000
fisier "$card/DCIM/101CANON/img_0002.jpg" 200000
touch -d '2024-05-01 10:00:00' "$card"/DCIM/*/*
declare -A pe_hard=(
    [DCIM/100CANON/IMG_0001.CR2]=IMG_0001.CR2 [DCIM/101CANON/IMG_0001.CR2]=IMG_0001__2.CR2
    [DCIM/100CANON/IMG_0002.JPG]=IMG_0002.JPG [DCIM/101CANON/img_0002.jpg]=img_0002__2.jpg)

for d in "$drive" "$exdrive"; do
    configureaza "$d" Import VERIFICARE da AUTO_EJECT 0
    motor --card "$card"
    [ "$RC" = 0 ] || esec "$d: exit $RC"
    [ "$(cheie final)" = "gata: 4 fisiere copiate si verificate, 0 erau deja pe hard" ] ||
        esec "$d: final '$(cheie final)'"
    for f in "${!pe_hard[@]}"; do
        cmp -s "$card/$f" "$d/Import/${pe_hard[$f]}" || esec "$d: $f is not on the drive as ${pe_hard[$f]}"
    done
    [ "$(find "$d/Import" -type f ! -name '.*' | wc -l)" = 4 ] || esec "$d: $(ls -a "$d/Import")"
    [ ! -e "$d/Import/.dravona-neverificate" ] || esec "$d: ledger left after a verified import"
    motor --card "$card"
    [ "$(cheie final)" = "gata: 0 fisiere copiate, 4 erau deja pe hard" ] ||
        esec "$d: second run final '$(cheie final)'"
done

# Six photos, verified; the verifier is stopped before its first pair.
card2=$(disc_nou exfat CARD2 512M)
for i in 1 2 3 4 5 6; do
    fisier "$card2/DCIM/100TEST/P$i.JPG" 400000
done
MOTOR_BIN=$DISCURI_DIR/dravona-oprit
cat >"$MOTOR_BIN" <<SCRIPT
#!/bin/bash
if [ "\$1" = --verifica ] && [ -e "$DISCURI_DIR/opreste" ]; then
    printf stop >"$D/import.comanda"
fi
exec "$DRAVONA_EXE" "\$@"
SCRIPT
chmod +x "$MOTOR_BIN"
export MOTOR_BIN

# Spoils a copy beneath the engine's notice: same size, same time.
strica() { # FILE
    local t
    t=$(stat -c %y "$1")
    printf 'STRICAT' | dd of="$1" bs=1 seek=1000 conv=notrunc status=none
    touch -d "$t" "$1"
}

# The next run finds P3 spoilt; the one after copies it again and finds the
# other N - 1 there.
verificate_la_reluare() { # WHY VERIFICARE N
    local f
    strica "$drive/Import/P3.JPG"
    configureaza "$drive" Import VERIFICARE "$2" AUTO_EJECT 0
    motor --card "$card2"
    [ "$RC" != 0 ] || esec "$1: the spoilt copy passed (exit 0)"
    [[ $(cheie final) == *"1 AU ESUAT"* ]] || esec "$1: final '$(cheie final)'"
    grep -q 'Verificare esuata (DIF).*P3.JPG' "$D/jurnal.log" || esec "$1: the spoilt copy was not found"
    # The next run copies it again; everything else now counts as verified.
    motor --card "$card2"
    [ "$RC" = 0 ] || esec "$1: third run exit $RC"
    [[ $(cheie final) == "gata: 1 fisiere copiate"*", $(($3 - 1)) erau deja pe hard" ]] ||
        esec "$1: third run final '$(cheie final)'"
    for ((f = 1; f <= $3; f++)); do
        cmp -s "$card2/DCIM/100TEST/P$f.JPG" "$drive/Import/P$f.JPG" || esec "$1: P$f"
    done
    [ ! -e "$drive/Import/.dravona-neverificate" ] || esec "$1: ledger left"
}

for verificare in da nu; do
    rm -rf "$drive/Import" "$D/jurnal.log"
    touch "$DISCURI_DIR/opreste"
    configureaza "$drive" Import VERIFICARE da AUTO_EJECT 0
    motor --card "$card2"
    rm -f "$DISCURI_DIR/opreste"
    [[ $(cheie final) == oprit* ]] || esec "stopped while verifying: final '$(cheie final)'"
    grep -q '6 copii raman neverificate' "$D/jurnal.log" || esec "no unverified copies logged"
    verificate_la_reluare "stopped while verifying, then VERIFICARE $verificare" "$verificare" 6
done

# The card pulled while copying: what reached the drive was never verified.
card3=$(disc_nou exfat CARD3 512M)
fisier "$card3/DCIM/100TEST/P1.JPG" 400000
fisier "$card3/DCIM/100TEST/P2.JPG" 400000
fisier "$card3/DCIM/100TEST/P3.JPG" 400000
fisier "$card3/DCIM/100TEST/P4.JPG" 400000000
rm -rf "$drive/Import" "$D/jurnal.log"
configureaza "$drive" Import VERIFICARE da AUTO_EJECT 0
daemon=$(disc_daemon "$card3") || esec "no FUSE daemon for $card3"
card_scos_la "$card3" P4.JPG
motor_fundal --card "$card3"
card_scos_in P4.JPG "$daemon"
wait "$MPID" || true
[ -f "$drive/Import/P1.JPG" ] || esec "nothing reached the drive before the card was pulled"
[ ! -e "$drive/Import/P4.JPG" ] || esec "the large file was copied whole before the pull"
disc_demonteaza "$card3"
disc_monteaza exfat "$(disc_loop "$card3")" "$card3" || esec "card not mounted again"
card2=$card3
verificate_la_reluare "card pulled while copying" da 4
echo PASS
