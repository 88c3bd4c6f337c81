#!/bin/bash
# A photographer's first day with the installed program: the welcome, the
# backup turned on, a card from the camera, the destination drive, the backup
# drive and the folder chosen in the panel, START, the copy verified, the
# backup mirrored, the card pulled, put back and ejected from the panel. Driven
# only by pointer and keys; a screenshot of every step lands in CAPTURI (the
# README's pictures come from this same run, scripts/capturi.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/poveste.sh"
poveste_init

hard=$(disc_nou ext4 FOTO 1G)
rezerva=$(disc_nou ext4 REZERVA 1G)
perechi=16
card=$(card_pregatit EOS_R5 1G 2400000 14000000 $perechi)
fisiere=$((2 * perechi + 1))
folder="Nunta Ana"
# The panel while the card waits: one card, the computer's disk and two drives.
C=(carduri=1 randuri=3)

# The copy is held for a look at the screen below: however long the look
# takes, the engine must not give it up as a copy that stopped answering.
export DRAVONA_LIMITA_LUCRATOR=900
program_porneste
asteapta 120 "the welcome settings" se_vede_text setari=1 titlu -- "Bun venit în Dravona"
captura 01-bun-venit
clic setari=1 comutator-backup
clic setari=1 gata
asteapta 120 "the panel waiting for a card" se_vede_text randuri=3 titlu -- "Aștept un card"
captura 02-asteapta-card
grep -qx 'BACKUP="da"' "$P_DATE/config.conf"

# The pointer leaves; the panel parks into its pill.
xdotool mousemove --sync 200 1000
asteapta 120 "the pill" pastila
captura 03-pastila

disc_pune "$card" exfat
asteapta 120 "the panel with the card" se_vede_text "${C[@]}" titlu -- "Card: EOS_R5"
captura 04-card

alege_rand "${C[@]}" rand 1
alege_rand "${C[@]}" backup 2 REZERVA
clic "${C[@]}" camp
sleep 1
scrie "$folder"
asteapta 120 "the folder's name in the field" se_vede "${C[@]}" camp
clic "${C[@]}" alege
asteapta 120 "the card ready for that folder" \
    se_vede_text "${C[@]}" titlu -- "Card pregătit: EOS_R5"
captura 05-pregatit
grep -qxF "DEST_DRIVE=\"\${DEST_DRIVE:-$hard}\"" "$P_DATE/config.conf"
grep -qxF "BACKUP_DRIVE=\"$rezerva\"" "$P_DATE/config.conf"

# The copy is held as it opens the ninth pair's raw file, however fast the
# machine: the ring shows its progress while it stands, then it goes on.
tinut=$P_DIR/tinut
"$DRAVONA_TOOLS_BIN/tine-deschiderea" "$card" IMG_0009.CR3 "$tinut" --copiere-motor \
    >"$P_DIR/tine.out" 2>&1 &
tine_pid=$!
P_UNELTE+=("$tine_pid")
asteapta 120 "the hold on the card" grep -qx gata "$P_DIR/tine.out"
inainte=$(stare started)
clic "${C[@]}" inel
asteapta 120 "the import started" pornit_dupa "$inainte"
asteapta 600 "the copy at IMG_0009.CR3" test -e "$tinut"
# The count stands while the copy does (files count once their batch is
# flushed, which may still come during the hold): the one read just before
# the screen, or the next; the time left follows it on the line.
progres() {
    local d
    d=$(stare done)
    se_vede_inceput transfer=1 titlu -- "$d / $fisiere cadre" \
        || se_vede_inceput transfer=1 titlu -- "$((d + 1)) / $fisiere cadre"
}
asteapta 120 "progress on the ring" progres
captura 06-progres
rm -f "$tinut"
kill "$tine_pid" 2>/dev/null || true
wait "$tine_pid" 2>/dev/null || true
asteapta 120 "the finish" stare_este finished
[[ $(stare final) == "gata: $fisiere fisiere copiate"* ]] || esec_poveste "final: $(stare final)"
asteapta 120 "Copiat și verificat" se_vede_text finisat=1 randuri=4 titlu -- "Copiat și verificat"
captura 07-copiat-verificat
asteapta 120 "Poți scoate cardul" se_vede_text finisat=1 randuri=4 titlu -- "Poți scoate cardul"
captura 08-poti-scoate
copii_exacte "$hard/$folder"

# The mirror follows on its own onto the backup drive.
asteapta 120 "the backup copies" copii_exacte "$rezerva/$folder"
asteapta 120 "the backup finished" grep -q 'BACKUP: terminat' "$P_DATE/jurnal.log"
captura 09-backup

# The engine left the card unmounted; the photographer pulls it out and the
# panel closes into its pill.
disc_scoate "$card"
asteapta 120 "the pill after the card left" pastila
captura 10-pastila

# Put back, the card has nothing left to copy; ejected from the panel. The
# first-card guide is gone since START.
C+=(ghid=1)
disc_pune "$card" exfat
asteapta 120 "the card back" se_vede_text "${C[@]}" titlu -- "Card pregătit: EOS_R5"
captura 11-card-inapoi
clic_vazut "${C[@]}" card-scoate 0
scos() { ! disc_montat "$card" && ! losetup -j "$DISCURI_DIR/img/$(basename "$card").img" | grep -q .; }
asteapta 120 "the card unmounted and let go" scos
xdotool mousemove --sync 200 1000
asteapta 120 "the pill at the end" pastila
captura 12-pastila-final
copii_exacte "$hard/$folder"
copii_exacte "$rezerva/$folder"
# Screenshots asked for stay; a passing run's own go (a failing one keeps them).
[ -n "${CAPTURI:-}" ] || rm -rf "$P_CAPTURI"
echo PASS
