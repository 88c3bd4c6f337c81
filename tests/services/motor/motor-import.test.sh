#!/bin/bash
# A whole import from a real exFAT card onto a real ext4 drive: nested camera
# folders flattened, clashing names numbered, hidden files and links left out,
# times kept, nothing partial left, the status, message, log and backup queue
# as the program reads them; a second run finds everything already there.
# The card's label and mount path, the destination folder and the file names
# carry spaces, diacritics, quotes, "$" and a leading dash.
set -euo pipefail
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat "Nuntă \$'x\"" 1G)
drive=$(disc_nou ext4 DEST 2G)
loop=$(disc_loop "$card")
folder="Poze 'Ana' \"\$HOME\"/-2024 ăîșț"
tinta="$drive/$folder"

fisier "$card/DCIM/100CANON/IMG_0001.JPG" 300000
fisier "$card/DCIM/100CANON/IMG_0002.CR3" 1200000
fisier "$card/DCIM/101CANON/IMG_0001.JPG" 250000   # clashes with 100CANON's
fisier "$card/DCIM/102CANON/IMG_0001.JPG" 260000   # and a third one
# (exFAT allows no double quote in names: those go in the label and the folder)
fisier "$card/DCIM/101CANON/-rf \$(touch x) 'a'.JPG" 1000
fisier "$card/DCIM/101CANON/Fără nume '1' $$.MP4" 2000
fisier "$card/PRIVATE/M4ROOT/CLIP/C0001.MP4" 3000
fisier "$card/README" 10
fisier "$card/.Trashes/501/IMG_9.JPG" 100
fisier "$card/DCIM/.thumbs/IMG_0001.JPG" 100
fisier "$card/DCIM/100CANON/._IMG_0001.JPG" 100
ln -s /etc/passwd "$card/DCIM/legatura.JPG" 2>/dev/null || true
touch -d '2023-05-06 07:08:09.5' "$card/DCIM/100CANON/IMG_0001.JPG"
touch -d '2021-01-01 00:00:00' "$card/DCIM/102CANON/IMG_0001.JPG"

configureaza "$drive" "$folder" VERIFICARE da AUTO_EJECT 0
comanda stop   # left by the last import: must not stop this one
motor --card "$card"
[ "$RC" = 0 ] || esec "engine exit $RC"

# The files, flat, under the names the panel's count looks for.
asteptat=$(printf '%s\n' "-rf \$(touch x) 'a'.JPG" "C0001.MP4" "Fără nume '1' $$.MP4" \
    IMG_0001.JPG IMG_0001__2.JPG IMG_0001__3.JPG IMG_0002.CR3 README | LC_ALL=C sort)
gasit=$(cd "$tinta" && ls -A | LC_ALL=C sort)
[ "$gasit" = "$asteptat" ] || esec "destination holds:
$gasit"
[ ! -e /x ] && [ ! -e "$tinta/x" ] || esec "a name ran as a command"
cmp "$card/DCIM/100CANON/IMG_0001.JPG" "$tinta/IMG_0001.JPG" || esec "content 1"
cmp "$card/DCIM/101CANON/IMG_0001.JPG" "$tinta/IMG_0001__2.JPG" || esec "content __2"
cmp "$card/DCIM/102CANON/IMG_0001.JPG" "$tinta/IMG_0001__3.JPG" || esec "content __3"
cmp "$card/DCIM/101CANON/Fără nume '1' $$.MP4" "$tinta/Fără nume '1' $$.MP4" || esec "content quotes"
for p in "DCIM/100CANON/IMG_0001.JPG:IMG_0001.JPG" "DCIM/102CANON/IMG_0001.JPG:IMG_0001__3.JPG" \
    "PRIVATE/M4ROOT/CLIP/C0001.MP4:C0001.MP4"; do
    a=$(stat -c %.9Y "$card/${p%%:*}")
    b=$(stat -c %.9Y "$tinta/${p#*:}")
    [ "$a" = "$b" ] || esec "time of ${p#*:}: card $a, copy $b"
done
fara_partiale "$drive"

# The status as the panel reads it.
[ "$(cheie state)" = finished ] || esec "state"
[ "$(cheie done)" = 8 ] && [ "$(cheie total)" = 8 ] || esec "done/total"
octeti=$(find "$card" -name '.*' -prune -o -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
[ "$(cheie bytes_done)" = "$octeti" ] && [ "$(cheie bytes_total)" = "$octeti" ] || esec "bytes"
[ "$(cheie dev)" = "${loop#/dev/}" ] || esec "dev $(cheie dev)"
[ "$(cheie title)" = "Nuntă \$'x\"" ] || esec "title '$(cheie title)'"
[ "$(cheie subtitle)" = "$tinta" ] || esec "subtitle"
final=$(cheie final)
case $final in oprit* | "hard scos"* | *ESUAT*) esec "final '$final'" ;; esac
[[ $final == *"8 fisiere copiate si verificate"* ]] || esec "final '$final'"
awk -v s="$(cheie started)" 'BEGIN { exit !(s + 0 > 1e9) }' || esec "started"
[ "$(cheie mesaj_titlu "$D/import.mesaj")" = GATA ] || esec "message"
[ "$(cat "$D/import.comanda")" = continua ] || esec "command file"

# One queue line, read back by the program's own queue reader.
[ "$("$SONDA" coada)" = "$drive	$folder" ] || esec "queue: $("$SONDA" coada)"
grep -q '^[0-9]\{4\}-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]  Import terminat: gata' \
    "$D/jurnal.log" || esec "log line"
! grep -qv '^[0-9]\{4\}-[0-9][0-9]-[0-9][0-9] [0-9:]\{8\}  ' "$D/jurnal.log" || esec "log line form"
[ -z "$(ls "$D" | grep -v -e '^config.conf$' -e '^import\.' -e '^jurnal.log$' -e '^backup\.coada')" ] ||
    esec "left in the data directory: $(ls "$D")"

# Again: everything is already there, nothing is copied or renumbered, no
# queue line, and the status still reads done = total.
"$SONDA" coada-scoate "$drive" "$folder"
inainte=$(cd "$tinta" && stat -c '%n %s %.9Y %i' -- * | LC_ALL=C sort)
motor --card "$card"
[ "$RC" = 0 ] || esec "second run exit $RC"
dupa=$(cd "$tinta" && stat -c '%n %s %.9Y %i' -- * | LC_ALL=C sort)
[ "$inainte" = "$dupa" ] || esec "second run changed the destination:
$dupa"
[ "$(cheie done)" = 8 ] && [ "$(cheie total)" = 8 ] || esec "second run done/total"
[[ $(cheie final) == *"0 fisiere copiate"*"8 erau deja pe hard"* ]] || esec "second final $(cheie final)"
[ -z "$("$SONDA" coada)" ] || esec "a run that placed nothing queued its folder"

# A file changed on the card under the same name gets a new number; the old
# copy stays untouched.
fisier "$card/DCIM/100CANON/IMG_0002.CR3" 1200001
motor --card "$card"
[ -f "$tinta/IMG_0002__2.CR3" ] && cmp -s "$card/DCIM/100CANON/IMG_0002.CR3" "$tinta/IMG_0002__2.CR3" ||
    esec "changed file not copied beside the old one"
[ "$(stat -c %s "$tinta/IMG_0002.CR3")" = 1200000 ] || esec "the old copy was replaced"
echo PASS
