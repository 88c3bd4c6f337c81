#!/bin/bash
# A failed step never reads as success.
# 1. The backup queue cannot be written (backup.coada is a folder): the import
#    logs it and says so in import.mesaj instead of a plain "GATA".
# 2. A copy found bad cannot be deleted (made immutable on the ext4 drive): the
#    failure is logged and the next run does not count that copy as present.
# 3. The copy worker stops answering (SIGSTOP): the import ends as failed
#    within the time limit instead of hanging.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

# ---- 1
card=$(disc_nou exfat CARD 512M)
drive=$(disc_nou ext4 DEST 512M)
for f in A B; do
    fisier "$card/DCIM/100TEST/$f.JPG" 100000
done
mkdir "$D/backup.coada"
configureaza "$drive" Import AUTO_EJECT 0
motor --card "$card"
[ "$(cheie state)" = finished ] || esec "queue: state"
[[ $(cheie final) == "gata: 2 fisiere copiate"*"coada de backup nu s-a putut scrie" ]] ||
    esec "queue: final '$(cheie final)'"
[ "$(cheie mesaj_titlu "$D/import.mesaj")" = "BACKUP NEPROGRAMAT" ] || esec "queue: message title"
[[ $(cheie mesaj "$D/import.mesaj") == *"coada de backup"* ]] || esec "queue: message"
grep -q 'nu s-a putut pune in coada de backup' "$D/jurnal.log" || esec "queue: no log line"
rmdir "$D/backup.coada"

# ---- 2
card=$(disc_nou exfat CARD2 512M)
drive=$(disc_nou ext4 DEST2 256M)
loop=$(disc_loop "$drive")
losetup --direct-io=on "$loop"
for f in A B C D; do
    fisier "$card/DCIM/100TEST/$f.JPG" 3000000
done
strica_la_verificare "$drive" "$loop" 'chattr +i "'"$drive"'/Import/C.JPG"'
configureaza "$drive" Import VERIFICARE da AUTO_EJECT 0
motor --card "$card"
[[ $(cheie final) == *"1 AU ESUAT"* ]] || esec "delete: final '$(cheie final)'"
grep -q 'Verificare esuata (DIF), stergerea copiei a esuat.*C.JPG' "$D/jurnal.log" ||
    esec "delete: the failed delete was not logged"
! grep -q 'copia a fost stearsa' "$D/jurnal.log" || esec "delete: logged as deleted"
[ -e "$drive/Import/C.JPG" ] || esec "delete: the immutable copy is gone?"

# The bad copy is still there with the card file's size and time: it must not
# pass for present.
MOTOR_BIN=$DRAVONA_EXE
motor --card "$card"
[ "$RC" = 0 ] || esec "delete: second run exit $RC"
[[ $(cheie final) == "gata: 1 fisiere copiate si verificate, 3 erau deja pe hard" ]] ||
    esec "delete: second run final '$(cheie final)'"
cmp -s "$card/DCIM/100TEST/C.JPG" "$drive/Import/C__2.JPG" || esec "delete: C not copied again"
chattr -i "$drive/Import/C.JPG"

# ---- 3
card=$(disc_nou exfat CARD3 1G)
drive=$(disc_nou ext4 DEST3 1G)
for f in A B C; do
    fisier "$card/DCIM/100TEST/$f.MOV" 100000000
done
configureaza "$drive" Import AUTO_EJECT 0
export DRAVONA_LIMITA_LUCRATOR=3
motor_fundal --card "$card"
lucrator=
for ((i = 0; i < 3000; i++)); do
    for c in /proc/[0-9]*/stat; do
        { read -r p _ _ pp _ <"$c"; } 2>/dev/null || continue
        [ "$pp" = "$MPID" ] || continue
        # The long-lived worker, not one of the one-shot modes.
        [ "$(tr '\0' '\n' <"/proc/$p/cmdline" 2>/dev/null | tail -n 1)" = --copiere-motor ] || continue
        lucrator=$p
        break
    done
    [ -n "$lucrator" ] && break
    sleep 0.01
done
[ -n "$lucrator" ] || esec "worker: never started"
# Stopped while a copy is half written: before its first answer the engine
# reports a worker that could not start, and once the last file is in place
# there is nothing left to wait for; both are other paths.
partial=
for ((i = 0; i < 6000; i++)); do
    partial=$(find "$drive" -name '*.dravona-partial' -size +0 2>/dev/null | head -n 1)
    [ -n "$partial" ] && break
    sleep 0.005
done
[ -n "$partial" ] || esec "worker: never wrote a copy"
kill -STOP "$lucrator"
gata=0
for ((i = 0; i < 12000; i++)); do
    kill -0 "$MPID" 2>/dev/null || { gata=1; break; }
    sleep 0.01
done
if ((!gata)); then
    kill -KILL "$MPID" "$lucrator" 2>/dev/null
    esec "worker: the engine hangs on a silent worker"
fi
wait "$MPID" && esec "worker: exit 0"
[ "$(cheie state)" = finished ] || esec "worker: state"
[[ $(cheie final) == ESUAT* ]] || esec "worker: final '$(cheie final)'"
[[ $(cheie mesaj "$D/import.mesaj") == *"Copierea nu a mai raspuns"* ]] || esec "worker: message"
stare_lucrator=$(awk '{ print $3 }' "/proc/$lucrator/stat" 2>/dev/null || true)
[ -z "$stare_lucrator" ] || [ "$stare_lucrator" = Z ] || esec "worker: still alive ($stare_lucrator)"
fara_partiale "$drive"
echo PASS
