#!/bin/bash
# A test killed before its own cleanup (a crash, ctest's timeout) leaves no
# image behind: the guard discuri_init starts unmounts and detaches them, also
# a loop device the test attached by itself to an image in its folder, and a
# mount of an image's device outside the folder (where the program under test
# mounts a card it was asked to).
set -eu
dir=$(mktemp -d /tmp/dravona-garda.XXXXXX)
d=$dir/discuri
trap 'bash "$DRAVONA_TOOLS/discuri.sh" curata "$d"; umount -l "$dir/media" 2>/dev/null || true; rm -rf "$dir"' EXIT

ramase() {
    local n
    n=$(losetup -n -l -O BACK-FILE | grep -cF "$d/img/" || true)
    n=$((n + $(grep -cF -e "$d/mnt/" -e " $dir/media " /proc/self/mountinfo || true)))
    echo "$n"
}

bash -c '
    source "$DRAVONA_TOOLS/discuri.sh"
    discuri_init "$1"
    disc_nou exfat VICTIMA 1G >/dev/null
    m=$(disc_nou ext4 VICTIMA2 1G)
    mkdir "$2"
    mount "$(disc_loop "$m")" "$2"
    truncate -s 16M "$1/img/propriu.img"
    losetup -f "$1/img/propriu.img"
    kill -9 $$' victima "$d" "$dir/media" || true

[ "$(ramase)" -eq 6 ] || { echo "the victim made $(ramase) of 6 mounts and loops" >&2; exit 1; }
for _ in $(seq 100); do
    [ "$(ramase)" -eq 0 ] && [ ! -e "$d" ] && exit 0
    sleep 0.2
done
echo "left behind: $(ramase) mounts and loops" >&2
exit 1
