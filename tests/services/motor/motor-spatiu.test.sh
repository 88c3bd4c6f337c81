#!/bin/bash
# The engine's own free-space check on a real ext4 drive. Files it will find
# present are left out of what must fit: a re-run after a partial copy is not
# refused for them. What does not fit with 200000000 bytes left over ends as
# an incomplete import before a single byte is written.
set -euo pipefail
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat FOTO 1G)
drive=$(disc_nou ext4 MIC 300M)
tinta="$drive/Poze"
mkdir -p "$tinta"
REZERVA=200000000
liber() { echo $(($(stat -f -c '%a * %S' "$tinta"))); }

# A and B fit together only because A is already on the drive:
#   B + R < free - A < A + B + R.
L=$(liber)
B=1000000
A=$(((L - REZERVA - B) * 2 / 3))
((A > 10000000)) || esec "drive too small for the test: $L free"
fisier "$card/DCIM/100CANON/A.MOV" "$A"
fisier "$card/DCIM/100CANON/B.JPG" "$B"
cp --preserve=timestamps "$card/DCIM/100CANON/A.MOV" "$tinta/A.MOV"
sync -f "$tinta"

configureaza "$drive" Poze VERIFICARE da AUTO_EJECT 0
motor --card "$card"
[ "$RC" = 0 ] || esec "present files were counted as to copy (exit $RC)"
[ "$(cheie final)" = "gata: 1 fisiere copiate si verificate, 1 erau deja pe hard" ] ||
    esec "final: $(cheie final)"
cmp "$card/DCIM/100CANON/B.JPG" "$tinta/B.JPG" || esec "B not copied"

# C does not fit with the reserve: nothing is written, the import is
# incomplete and says why, in the panel's size form.
sync -f "$tinta"
L=$(liber)
C=$((L - REZERVA + 5000000))
((C > 0)) || esec "no room left for the test: $L free"
fisier "$card/DCIM/101CANON/C.MOV" "$C"
inainte=$(cd "$tinta" && ls -A | LC_ALL=C sort)
motor --card "$card"
[ "$RC" = 1 ] || esec "exit $RC"
[ "$(cheie state)" = finished ] || esec "state $(cheie state)"
final=$(cheie final)
[[ $final == *ESUAT* ]] || esec "final without ESUAT: $final"
[ "$final" = "ESUAT: nu incape pe hard, de copiat $C octeti, liber $L octeti, 0 din 3 fisiere copiate" ] ||
    esec "final: $final"
[ "$(cheie mesaj_titlu "$D/import.mesaj")" = "IMPORT INCOMPLET" ] || esec "title"
mb() { printf '%d MB' $((($1 + 524288) / 1048576)); }
asteptat="Nu incape pe hard: de copiat $(mb "$C"), liber $(mb $((L > REZERVA ? L - REZERVA : 0))). Fa loc si apasa START."
[ "$(cheie mesaj "$D/import.mesaj")" = "$asteptat" ] ||
    esec "message: $(cheie mesaj "$D/import.mesaj")"
dupa=$(cd "$tinta" && ls -A | LC_ALL=C sort)
[ "$inainte" = "$dupa" ] || esec "the drive changed: $dupa"
[ "$(liber)" = "$L" ] || esec "space was used: $(liber) of $L"
grep -q "Nu incape pe hard: de copiat $C octeti" "$D/jurnal.log" || esec "log line"
echo PASS
