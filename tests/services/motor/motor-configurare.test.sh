#!/bin/bash
# How the engine reads config.conf: by the program's own rules (never as shell
# code), environment first for the destination, last line winning for the
# destination and first line for the other keys; and what it refuses to copy
# into, finishing with a failure and copying nothing.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 256M)
drive=$(disc_nou ext4 DEST 256M)
fisier "$card/DCIM/100TEST/A.JPG" 1000

curata_tinta() { find "$drive" -mindepth 1 -not -name lost+found -delete; }

# Refusals: nothing is created or copied anywhere, the run ends "finished"
# with a failure and a message.
refuzat() { # LABEL TITLE
    [ "$(cheie state)" = finished ] || esec "$1: state"
    [[ $(cheie final) == ESUAT* ]] || esec "$1: final $(cheie final)"
    [ "$(cheie mesaj_titlu "$D/import.mesaj")" = "$2" ] || esec "$1: message $(cheie mesaj_titlu "$D/import.mesaj")"
    [ -z "$(find "$drive" -mindepth 1 -not -path "$drive/lost+found*")" ] || esec "$1: wrote to the drive"
    [ -z "$("$SONDA" coada)" ] || esec "$1: queued"
    mountpoint -q "$card" || esec "$1: card unmounted"
}
while IFS='|' read -r folder; do
    configureaza "$drive" "$folder"
    motor --card "$card"
    [ "$RC" != 0 ] || esec "folder '$folder' accepted"
    refuzat "folder '$folder'" "FOLDER NEPERMIS"
done <<'CAZURI'
/etc
../afara
Foto/../../afara
.
Foto/./2024

CAZURI
[ ! -e "$drive/../afara" ] && [ ! -e /etc/A.JPG ] || esec "escaped the drive"

mkdir -p "$DISCURI_DIR/nu-e-montat"
configureaza "$DISCURI_DIR/nu-e-montat" Foto
motor --card "$card"
refuzat "unmounted drive" "HARDUL NU E CONECTAT"
[ ! -e "$DISCURI_DIR/nu-e-montat/Foto" ] || esec "copied into a folder that is no drive"

# A file that is not UTF-8 reads as empty: the default drive, not mounted.
printf 'DEST_DRIVE="%s"\nDEST_FOLDER="Foto\xff"\n' "$drive" >"$D/config.conf"
motor --card "$card"
refuzat "non-UTF-8 config" "HARDUL NU E CONECTAT"
[[ $(cheie final) == *"/media/"*"/1TB"* ]] || esec "default drive: $(cheie final)"

# Values exactly as the program stores and reads them, however shell-like.
folder='Nunta "Ana" $1 `id` \ } ${HOME} ă'
configureaza "$drive" "$folder" AUTO_EJECT 0
[ "$("$SONDA" conf-citeste)" = "$drive	$folder" ] || esec "the program reads another folder"
motor --card "$card"
[ "$RC" = 0 ] || esec "escaped folder: exit $RC"
[ -f "$drive/$folder/A.JPG" ] || esec "escaped folder: not copied into '$folder'"
[ "$("$SONDA" coada)" = "$drive	$folder" ] || esec "escaped folder: queue"
"$SONDA" coada-scoate "$drive" "$folder"
curata_tinta

# Hand-written: destination lines, last wins; other keys, first wins; CR line
# ends; a line that only mentions a key, or spells it otherwise, never counts.
printf '%s\r\n' "# DEST_FOLDER=\"comentariu\"" "DEST_FOLDER=\"Primul\"" "VERIFICARE=\"nu\"" \
    "DEST_DRIVE=\"\${DEST_DRIVE:-$drive}\"" "dest_folder=\"mic\"" " DEST_FOLDER=\"spatiu\"" \
    "DEST_FOLDER=\"\${DEST_FOLDER:-Al doilea}\"" "VERIFICARE=\"da\"" "AUTO_EJECT=\"0\"" \
    "AUTO_EJECT=\"1\"" >"$D/config.conf"
motor --card "$card"
[ -f "$drive/Al doilea/A.JPG" ] || esec "last DEST_FOLDER line did not win: $(ls "$drive")"
[[ $(cheie final) != *verificate* ]] || esec "the second VERIFICARE line won"
mountpoint -q "$card" || esec "the second AUTO_EJECT line won"
"$SONDA" coada-scoate "$drive" "Al doilea"
curata_tinta

# A non-empty environment variable beats the file; an empty one does not.
DEST_FOLDER=DinMediu DEST_DRIVE= motor --card "$card"
[ -f "$drive/DinMediu/A.JPG" ] || esec "DEST_FOLDER from the environment: $(ls "$drive")"
[ "$("$SONDA" coada)" = "$drive	DinMediu" ] || esec "environment folder: queue"
echo PASS
