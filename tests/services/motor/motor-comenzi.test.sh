#!/bin/bash
# The engine under the panel's commands: a pause that holds it before the next
# file and keeps its status fresh, a second engine started meanwhile that
# leaves everything alone, a resume to the end; a stop during a pause that
# ends "oprit" and unmounts the card; a stop during the copy itself; a
# termination signal in the middle of a file.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 1G)
drive=$(disc_nou ext4 DEST 2G)
for i in $(seq -w 1 40); do
    fisier "$card/DCIM/100TEST/IMG_00$i.JPG" 200000
done
configureaza "$drive" Import AUTO_EJECT 0

# Pause, a second engine, resume.
motor_fundal --card "$card"
comanda_la_pornire pauza
asteapta paused
[ "$(cheie done)" = 0 ] || esec "paused after $(cheie done) files, not before the first"
[ -z "$(ls -A "$drive/Import")" ] || esec "copied while paused"
t0=$(stat -c %.3Y "$D/import.stare")
# The paused engine rewrites its status on its own: waited for, up to a minute.
for _ in $(seq 1 600); do
    t1=$(stat -c %.3Y "$D/import.stare")
    awk -v a="$t0" -v b="$t1" 'BEGIN { exit !(b > a) }' && break
    sleep 0.1
done
awk -v a="$t0" -v b="$t1" 'BEGIN { exit !(b > a) }' || esec "status not refreshed while paused"

# The data directory's files and their digests. The paused engine keeps
# rewriting its status through a temporary name beside it: that one is its
# own, not the second engine's.
instantaneu() {
    (cd "$D" && for f in *; do
        if [[ $f != *.tmp-* && -f $f ]]; then
            printf '%s %s\n' "$f" "$(md5sum <"$f")"
        fi
    done)
}
inainte=$(instantaneu)
RC=0
DRAVONA_DATE=$D DRAVONA_BIN=$DRAVONA_EXE /bin/bash "$MOTOR" --card "$card" || RC=$?
[ "$RC" != 0 ] || esec "a second engine ran"
sleep 2.5   # long enough for the first engine's own status refresh
dupa=$(instantaneu)
[ "$inainte" = "$dupa" ] || esec "the second engine touched the data directory:
$inainte
---
$dupa"
[ "$(cat "$D/import.comanda")" = pauza ] || esec "command file changed"

comanda continua
wait "$MPID" || esec "engine exit $?"
[ "$(cheie state)" = finished ] && [ "$(cheie done)" = 40 ] && [ "$(cheie total)" = 40 ] ||
    esec "resumed run did not finish whole"
[ "$(ls "$drive/Import" | wc -l)" = 40 ] || esec "files after resume"
[[ $(cheie final) == gata* ]] || esec "final $(cheie final)"

# A stop while paused: nothing more is copied, the final says "oprit", the
# card is unmounted (AUTO_EJECT 1 after a user stop), no queue line.
rm -rf "$drive/Import"
"$SONDA" coada-scoate "$drive" Import
configureaza "$drive" Import
motor_fundal --card "$card"
comanda_la_pornire pauza
asteapta paused
comanda stop
wait "$MPID" || true
[ "$(cheie state)" = finished ] || esec "stop: state"
[[ $(cheie final) == oprit* ]] || esec "stop: final $(cheie final)"
[ "$(cheie done)" = 0 ] && [ "$(cheie total)" = 40 ] || esec "stop: counts"
[ "$(cheie mesaj_titlu "$D/import.mesaj")" = "IMPORT OPRIT" ] || esec "stop: message"
[ -z "$(ls -A "$drive/Import")" ] || esec "stop: files copied"
[ -z "$("$SONDA" coada)" ] || esec "stop: queued with nothing placed"
! mountpoint -q "$card" || esec "stop: the card is still mounted"
grep -q 'Card demontat' "$D/jurnal.log" || esec "stop: no unmount line"

# A stop during the copy: the file in hand is finished and counted, the rest
# are not started, and what was placed is queued.
disc_monteaza exfat "$(disc_loop "$card")" "$card"
fisier "$card/DCIM/000MARE/MARE.MOV" 400000000
configureaza "$drive" Import AUTO_EJECT 0
motor_fundal --card "$card"
asteapta running
for ((i = 0; i < 3000; i++)); do
    [ -n "$(ls -A "$drive/Import")" ] && break
    sleep 0.01
done
comanda stop
wait "$MPID" || true
final=$(cheie final)
[[ $final == oprit* ]] || esec "stop in copy: final $final"
n=$(cheie done)
((n >= 1 && n < 41)) || esec "stop in copy: done $n"
[ "$(ls "$drive/Import" | wc -l)" = "$n" ] || esec "stop in copy: $n counted, $(ls "$drive/Import" | wc -l) there"
cmp -s "$card/DCIM/000MARE/MARE.MOV" "$drive/Import/MARE.MOV" || esec "stop in copy: the file in hand"
fara_partiale "$drive"
[ "$("$SONDA" coada)" = "$drive	Import" ] || esec "stop in copy: queue"

# A signal in the middle of the large file: the status still ends
# "finished" with a failure, the partial copy is removed, the card stays.
rm -rf "$drive/Import"
configureaza "$drive" Import AUTO_EJECT 1
motor_fundal --card "$card"
asteapta running
for ((i = 0; i < 3000; i++)); do
    [ -n "$(ls -A "$drive/Import" 2>/dev/null)" ] && break
    sleep 0.01
done
kill -TERM "$MPID"
wait "$MPID" || true
[ "$(cheie state)" = finished ] || esec "signal: state"
[[ $(cheie final) == ESUAT*"semnalul TERM"* ]] || esec "signal: final $(cheie final)"
[ "$(cheie mesaj_titlu "$D/import.mesaj")" = "IMPORT INCOMPLET" ] || esec "signal: message"
fara_partiale "$drive"
[ -z "$(ls -A "$drive/Import")" ] || esec "signal: left $(ls -A "$drive/Import")"
mountpoint -q "$card" || esec "signal: the card was unmounted"
echo PASS
