#!/bin/bash
# Kernel network mounts as the network answers see them, on a real mount
# table: a FUSE mount that reports itself as davfs from a web address (what
# davfs2 gives), next to a local ext4 drive. A share row is named after its
# mount folder.
# No errexit: the fixture's cleanup runs commands that may fail.
set -u
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
t="$DRAVONA_TOOLS_BIN/retea_surse"
esec() { echo "FAIL: $*" >&2; exit 1; }

# A server name of this run's own: another copy of the suite may have its own
# davfs mount in the same table at the same time.
gazda="srv-$$.example"

local_=$(disc_nou ext4 Local 64M) || esec "ext4 image"
dav=$(disc_nou fat32 NORI 64M) || esec "FAT image"
loop=$(disc_loop "$dav")
disc_demonteaza "$dav"
fusefat -o "rw+,fsname=https://$gazda/remote.php/dav,subtype=davfs" "$loop" "$dav" \
    >/dev/null 2>&1 || esec "fusefat"
mkdir -p "$dav/Poze"
grep -q " fuse.davfs " /proc/self/mountinfo || esec "no davfs mount"
verifica() { # CALE ASTEPTAT
    local r; r=$("$t" cale "$1")
    [ "$r" = "$2" ] || esec "$1: '$r', expected '$2'"
}

verifica "$dav" "$(printf '1\thttps://%s/remote.php/dav' "$gazda")"
verifica "$dav/Poze" "$(printf '1\thttps://%s/remote.php/dav' "$gazda")"
verifica "$local_" $'0\t-'
verifica / $'0\t-'

randuri=$("$t" randuri)
grep -qxF "$(printf 'share\t%s\t%s\t1' "$(basename "$dav")" "$dav")" <<<"$randuri" || esec "no share row: $randuri"
grep -qxF "$(printf 'conectat\t%s' "$gazda")" <<<"$randuri" || esec "server not connected: $randuri"
grep -qF "$local_" <<<"$randuri" && esec "local drive as a share: $randuri"

disc_demonteaza "$dav"
verifica "$dav" $'0\t-'
randuri=$("$t" randuri)
grep -qF "$gazda" <<<"$randuri" && esec "still connected after unmount: $randuri"
echo ok
