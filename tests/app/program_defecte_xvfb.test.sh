#!/bin/bash
# The photographer's story going wrong, on the installed program driven by
# pointer and keys. 1: the destination drive (exFAT, its FUSE daemon killed:
# the cable pulled) goes in the middle of an import: "Hardul a fost scos, nu
# scoate cardul"; plugged back, START again copies only what is missing.
# 2: the program is quit during an import and started again: the engine
# finishes on its own and the new program shows the finish.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/poveste.sh"
poveste_init

hard=$(disc_nou exfat FOTO 4G)
card=$(disc_nou exfat EOS_R5 3G)
mkdir -p "$card/DCIM/100CANON" "$card/MISC"
# Small stills around two long clips. The copy makes its files durable a
# batch at a time, and a batch ends once it holds (here) 1 GiB: the first clip
# closes the first batch, made durable while the second, longer clip is
# copied, so the pull lands inside that clip with three files already safe on
# the drive.
export DRAVONA_LOT_MIB=1024
for f in IMG_0001.CR3:30000000 IMG_0002.JPG:3000000 MVI_0003.MP4:1100000000 \
    IMG_0004.CR3:30000000 MVI_0005.MP4:1600000000 IMG_0006.JPG:3000000; do
    head -c "${f#*:}" /dev/urandom >"$SURSA/${f%:*}"
done
cp "$SURSA"/* "$card/DCIM/100CANON/"
printf 'AUTPLAY\n' >"$SURSA/AUTPLAY.MRK"
cp "$SURSA/AUTPLAY.MRK" "$card/MISC/"
sync
disc_scoate "$card"
fisiere=7
folder=Sedinta
C=(carduri=1 randuri=2)

program_porneste
asteapta 120 "the welcome settings" se_vede_text setari=1 titlu -- "Bun venit în Dravona"
clic setari=1 gata
xdotool mousemove --sync 200 1000
asteapta 120 "the pill" pastila
disc_pune "$card" exfat
asteapta 120 "the panel with the card" se_vede_text "${C[@]}" titlu -- "Card: EOS_R5"
alege_rand "${C[@]}" rand 1
clic "${C[@]}" camp
sleep 1
scrie "$folder"
asteapta 120 "the folder's name in the field" se_vede "${C[@]}" camp
clic "${C[@]}" alege
asteapta 120 "the card ready" se_vede_text "${C[@]}" titlu -- "Card pregătit: EOS_R5"
clic "${C[@]}" inel

# --- 1. The drive pulled while a clip is being copied.
# The copies of a batch keep their partial names until the whole batch is
# durable: the pull lands once the first batch is counted and while a file
# of the second is still partial.
in_lotul_doi() {
    test "$(stare state)" = running && test 3 -le "$(stare done)" 2>/dev/null &&
        [ -n "$(find "$hard/$folder" -maxdepth 1 -name '*.dravona-partial' -print -quit 2>/dev/null)" ]
}
# Found before the wait: looking through every process takes a while.
daemon=$(disc_daemon "$hard") || esec_poveste "no FUSE daemon for $hard"
for ((i = 0; i < 2400; i++)); do
    in_lotul_doi && break
    sleep 0.05
done
in_lotul_doi || asteapta 120 "the second batch being copied" in_lotul_doi
kill -KILL $daemon
deja=$(stare done)
asteapta 60 "the finish after the pull" stare_este finished
[[ $(stare final) == "hard scos"* ]] || esec_poveste "final: $(stare final)"
asteapta 120 "Hardul a fost scos" \
    se_vede_text finisat=1 randuri=2 titlu -- "Hardul a fost scos, nu scoate cardul"
captura 21-hard-scos
mountpoint -q "$card" || esec_poveste "the card was unmounted after a failure"

# Plugged back: the dead mount goes, the same device mounts again.
umount -l "$hard" 2>/dev/null || fusermount -u -z "$hard"
disc_monteaza exfat "$(disc_loop "$hard")" "$hard"
C+=(ghid=1)
clic_vazut "${C[@]}" card 0
# The card chosen again: ready, or for two minutes after the pull still
# saying what happened (with START in the ring either way).
din_nou() {
    se_vede_text "${C[@]}" titlu -- "Card pregătit: EOS_R5" ||
        se_vede_text "${C[@]}" titlu -- "Hardul a fost scos, nu scoate cardul"
}
asteapta 60 "the card ready again" din_nou
captura 22-hard-inapoi
inainte=$(stare started)
clic "${C[@]}" inel
asteapta 120 "the second import started" pornit_dupa "$inainte"
asteapta 180 "the second finish" stare_este finished
final=$(stare final)
# Only what was missing is copied again: at least the files done before the
# pull are counted as already on the drive.
[[ $final =~ ^gata:\ ([0-9]+)\ fisiere\ copiate,\ ([0-9]+)\ erau\ deja ]] ||
    esec_poveste "final: $final"
[ "${BASH_REMATCH[2]}" -ge "$deja" ] && [ $((BASH_REMATCH[1] + BASH_REMATCH[2])) -eq "$fisiere" ] ||
    esec_poveste "final after the drive came back: $final (had $deja)"
asteapta 120 "Poți scoate cardul" se_vede_text finisat=1 randuri=3 titlu -- "Poți scoate cardul"
captura 23-copiat-dupa-revenire
copii_exacte "$hard/$folder"

# --- 2. Quit during an import, started again.
disc_scoate "$card"
rm -rf "${hard:?}/$folder"
sync
disc_pune "$card" exfat
asteapta 120 "the card again" se_vede_text "${C[@]}" titlu -- "Card pregătit: EOS_R5"
clic "${C[@]}" inel
copiaza() { test "$(stare state)" = running && test "$(stare bytes_done)" -gt 0 2>/dev/null; }
asteapta 120 "the third import copying" copiaza
# Ctrl+Q, the menu's quit, with the pointer on the panel.
xdotool mousemove --sync 800 300
xdotool key ctrl+q
asteapta 120 "the program gone" bash -c '! kill -0 "$0" 2>/dev/null' "$P_PID"
wait "$P_PID" 2>/dev/null || true
P_PID=
[ "$(stare state)" = running ] || esec_poveste "the engine did not outlive the program: $(stare state)"
program_porneste
asteapta 180 "the engine's finish" stare_este finished
[[ $(stare final) == "gata: $fisiere fisiere copiate"* ]] || esec_poveste "final: $(stare final)"
# The restarted program shows it: open on its own, or a click on the pill.
vede_finalul() {
    se_vede_text finisat=1 randuri=3 titlu -- "Poți scoate cardul" ||
        se_vede_text finisat=1 randuri=3 titlu -- "Copiat și verificat"
}
if ! vede_finalul; then
    asteapta 120 "the pill" pastila
    clic pastila
fi
asteapta 120 "the finish in the restarted program" vede_finalul
# The drives listed under it once the panel has settled.
asteapta 120 "the drive under the finish" se_vede finisat=1 randuri=3 rand 1
captura 24-final-dupa-repornire
copii_exacte "$hard/$folder"
# Screenshots asked for stay; a passing run's own go (a failing one keeps them).
[ -n "${CAPTURI:-}" ] || rm -rf "$P_CAPTURI"
echo PASS
