#!/bin/bash
# Mount paths as the kernel's table escapes them ("\040" for a space): with no
# "--card" the engine finds the card mounted at ".../EOS 5D" (a space followed
# by a digit), names it by its label and device, and copies onto a drive whose
# mount point holds a space as well.
# Then a card that only the card list's full rules find: a Sony card with no
# "DCIM", only "PRIVATE/M4ROOT", on removable media, is the one picked and
# titled as the panel lists it.
# Other cards mounted on this machine would compete for the pick: the engine
# runs in a mount namespace of its own without them.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat "EOS 5D" 256M)
drive=$(disc_nou ext4 "HDD 1TB" 256M)
[[ $card == *"EOS 5D" ]] || esec "mount point $card"
loop=$(disc_loop "$card")
fisier "$card/DCIM/100CANON/IMG_0001.CR2" 300000
fisier "$card/DCIM/100CANON/IMG_0002.CR2" 300000
configureaza "$drive" Import AUTO_EJECT 0

# The engine with no --card, alone with the card named and the drive. Every
# other test's disk mount goes from its namespace at once (as
# discuri_lasa_straine does): a copy kept there would hold another test's
# card busy, or its mount folder, for as long as this engine runs.
singur() { # CARD
    CARD_NOSTRU=$1 HARD_NOSTRU=$drive DRAVONA_DATE=$D DRAVONA_BIN=$DRAVONA_EXE unshare -m /bin/bash -c '
        while read -r sursa t tip _; do
            t=$(printf "%b" "${t//\\/\\0}")
            [ "$t" = "$CARD_NOSTRU" ] || [ "$t" = "$HARD_NOSTRU" ] && continue
            case $sursa:$tip in
                /dev/loop* | *:fuseblk | *:fuse.exfat | *:fuse.fusefat | *:vfat | *:msdos | *:exfat)
                    umount -l "$t" 2>/dev/null || true ;;
            esac
        done < <(tac /proc/self/mounts)
        exec /bin/bash "$0"' "$MOTOR" || true
}
singur "$card"

[ "$(cheie state)" = finished ] || esec "state"
[[ $(cheie final) == "gata: 2 fisiere copiate, 0 erau deja pe hard" ]] || esec "final '$(cheie final)'"
[ "$(cheie title)" = "EOS 5D" ] || esec "title '$(cheie title)'"
[ "$(cheie dev)" = "${loop#/dev/}" ] || esec "dev '$(cheie dev)'"
cmp -s "$card/DCIM/100CANON/IMG_0002.CR2" "$drive/Import/IMG_0002.CR2" || esec "copy"

sony=$(disc_nou exfat SONY 256M)
fisier "$sony/PRIVATE/M4ROOT/CLIP/C0001.MP4" 500000
configureaza "$drive" Sony AUTO_EJECT 0
singur "$sony"
[[ $(cheie final) == "gata: 1 fisiere copiate, 0 erau deja pe hard" ]] || esec "sony: final '$(cheie final)'"
[ "$(cheie title)" = SONY ] || esec "sony: title '$(cheie title)'"
cmp -s "$sony/PRIVATE/M4ROOT/CLIP/C0001.MP4" "$drive/Sony/C0001.MP4" || esec "sony: copy"
echo PASS
