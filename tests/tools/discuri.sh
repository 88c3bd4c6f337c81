#!/bin/bash
# Real card and drive images for tests: sparse files attached to loop devices
# and mounted the way a user's system would (exFAT and FAT through FUSE, ext4
# natively). Source it, call discuri_init once, then make images; everything is
# unmounted and detached by discuri_curata, which discuri_init puts in an EXIT
# trap. Never touches a loop device or mount it did not make.
#
#   source tests/tools/discuri.sh
#   discuri_init                      # DISCURI_DIR, DRAVONA_TEST_LOOP_DIR
#   m=$(disc_nou exfat CARD 256G)     # prints the mount point
#   disc_loop "$m"                    # its loop device
#   disc_scoate "$m"                  # unmount + detach one image now
#
# Run as a command it does the same for other languages' tests:
#   discuri.sh nou DIR KIND LABEL SIZE [partitioned]   -> prints "LOOP MOUNT"
#   discuri.sh curata DIR
#   discuri.sh garda PID DIR     # cleans DIR up once process PID is gone
#   discuri.sh lasa-straine      # in a mount namespace just entered
#   discuri.sh scoate DIR MOUNT  # unmount + detach one image now
#   discuri.sh daemon MOUNT      # pid of an exFAT card's FUSE daemon
# (split that line at its first space: a mount point may hold spaces). The
# registry keeps "LOOP<tab>MOUNT" lines.

DISCURI_SH=$(readlink -f -- "${BASH_SOURCE[0]}")

# discuri_garda PID DIR: a guard in a session of its own waits for process PID
# to end, then cleans DIR up. A test killed on a timeout or by a crash runs no
# cleanup of its own; without the guard its mounts and loop devices would stay.
# Forked twice, so it is no child a test's "wait" would wait for, with no
# descriptor of the test's, so ctest does not wait for it either.
discuri_garda() {
    (setsid /bin/bash -c 'while [ -e "/proc/$1" ]; do sleep 0.5; done; exec /bin/bash "$2" curata "$3"' \
        garda "$1" "$DISCURI_SH" "$2" </dev/null >/dev/null 2>&1 &)
}

# In a mount namespace of its own, just entered: the copies of every other
# test's disk mounts go. A copy kept here would hold a card that another test
# ejects meanwhile (its FUSE daemon and loop device stay busy until this
# namespace ends). The caller's own images come after.
discuri_lasa_straine() {
    local sursa tinta tip _
    while read -r sursa tinta tip _; do
        case $sursa:$tip in
            /dev/loop*:* | *:fuseblk | *:fuse.exfat | *:fuse.fusefat)
                umount -l "$(printf '%b' "${tinta//\\/\\0}")" 2>/dev/null || true ;;
        esac
    done < <(tac /proc/self/mounts)
}

discuri_init() {
    DISCURI_DIR=${1:-$(mktemp -d /tmp/dravona-discuri.XXXXXX)}
    mkdir -p "$DISCURI_DIR/img" "$DISCURI_DIR/mnt"
    : >>"$DISCURI_DIR/registru"
    export DISCURI_DIR
    # Loop devices backed by files here count as removable for the program.
    export DRAVONA_TEST_LOOP_DIR="$DISCURI_DIR/img"
    trap discuri_curata EXIT
    discuri_garda $$ "$DISCURI_DIR"
}

# disc_nou KIND LABEL SIZE [partitioned]; KIND: exfat | fat16 | fat32 | ext4
disc_nou() {
    local kind=$1 label=$2 size=$3 part=${4:-}
    local n img loop dev mnt
    n=$(wc -l <"$DISCURI_DIR/registru")
    img="$DISCURI_DIR/img/$n-$label.img"
    mnt="$DISCURI_DIR/mnt/$n-$label"
    truncate -s "$size" "$img" || return 1
    if [ -n "$part" ]; then
        printf 'label: gpt\n,64M,U\n,,L\n' | sfdisk -q "$img" >/dev/null || return 1
        loop=$(losetup -f --show -P "$img") || return 1
        dev=${loop}p2
        # The loop driver may not scan partitions by itself here (max_part=0).
        [ -b "$dev" ] || partx -a "$loop" 2>/dev/null
        for _ in $(seq 1 600); do [ -b "$dev" ] && break; sleep 0.1; done
        mkfs.vfat -n EFI "${loop}p1" >/dev/null 2>&1
    else
        loop=$(losetup -f --show "$img") || return 1
        dev=$loop
    fi
    printf '%s\t%s\n' "$loop" "$mnt" >>"$DISCURI_DIR/registru"
    case $kind in
        exfat) mkfs.exfat -L "$label" "$dev" >/dev/null ;;
        fat16) mkfs.vfat -F 16 -n "$label" "$dev" >/dev/null ;;
        fat32) mkfs.vfat -F 32 -n "$label" "$dev" >/dev/null ;;
        ext4) mkfs.ext4 -q -m 0 -L "$label" -E lazy_itable_init=1,lazy_journal_init=1 "$dev" ;;
        *) echo "unknown kind $kind" >&2; return 1 ;;
    esac || return 1
    [ -n "$part" ] && { echo "$mnt"; return 0; }   # attached, not mounted
    disc_monteaza "$kind" "$dev" "$mnt" || return 1
    echo "$mnt"
}

# disc_daemon MOUNT: the pid of the exFAT FUSE daemon serving that mount point
# and no other; false when there is none.
disc_daemon() {
    local c p
    for c in /proc/[0-9]*/cmdline; do
        if tr '\0' '\n' 2>/dev/null <"$c" | grep -qxF "$1" &&
            tr '\0' '\n' 2>/dev/null <"$c" | grep -q 'mount.exfat-fuse$'; then
            p=${c#/proc/}
            echo "${p%/cmdline}"
            return 0
        fi
    done
    return 1
}

disc_monteaza() {
    local kind=$1 dev=$2 mnt=$3
    mkdir -p "$mnt"
    case $kind in
        exfat) mount.exfat-fuse -o "fsname=$dev" "$dev" "$mnt" >/dev/null 2>&1 ;;
        fat16|fat32) fusefat -o "rw+,fsname=$dev,subtype=vfat" "$dev" "$mnt" >/dev/null 2>&1 ;;
        ext4) mount "$dev" "$mnt" ;;
    esac
}

disc_loop() {
    local loop mnt gasit=
    while IFS=$'\t' read -r loop mnt; do
        [ "$mnt" = "$1" ] && gasit=$loop
    done <"$DISCURI_DIR/registru"
    [ -n "$gasit" ] && echo "$gasit"
}

# Mount points at or below $1, deepest first. The kernel writes a space, tab
# or backslash in a mount point as an octal escape.
montari_sub() {
    local _ t rest
    while read -r _ _ _ _ t rest; do
        # Always three digits ("\0402" is a space then "2"); %b wants \0NNN.
        t=$(printf '%b' "${t//\\/\\0}")
        case $t in "$1" | "$1"/*) printf '%s\n' "$t" ;; esac
    done </proc/self/mountinfo | sort -r
}

# Mount points of a device and of its partitions, wherever they are.
montari_dev() {
    local _ t rest sursa
    while read -r _ _ _ _ t rest; do
        sursa=${rest#* - }
        sursa=${sursa#* }
        sursa=${sursa%% *}
        case $sursa in "$1" | "$1"p[0-9]*) printf '%b\n' "${t//\\/\\0}" ;; esac
    done </proc/self/mountinfo | sort -r
}

disc_montat() {
    # Asked of the mount table: a FUSE mount whose daemon died fails every
    # stat, so mountpoint(1) alone would call it unmounted and leave it
    # behind; a live one it sees even when a table read raced a change.
    montari_sub "$1" | grep -qxF -- "$1" || mountpoint -q -- "$1" 2>/dev/null
}

disc_demonteaza() {
    local mnt=$1 i
    # Until the table shows nothing there: a card remounted at its own place
    # may sit on top of another mount of the same path, and one umount only
    # takes the top one.
    for i in 1 2 3 4 5 6 7 8 9 10; do
        disc_montat "$mnt" || return 0
        umount "$mnt" 2>/dev/null || fusermount -u "$mnt" 2>/dev/null || umount -l "$mnt" 2>/dev/null
    done
    ! disc_montat "$mnt"
}

disc_scoate() {
    local mnt=$1 loop
    loop=$(disc_loop "$mnt")
    disc_demonteaza "$mnt"
    [ -n "$loop" ] && losetup -d "$loop" 2>/dev/null
    return 0
}

discuri_curata() {
    [ -n "${DISCURI_DIR:-}" ] && [ -f "$DISCURI_DIR/registru" ] || return 0
    # Runs from an EXIT trap of tests under set -e and pipefail: one failed
    # step must not stop the rest of the cleanup.
    local -
    set +e +o pipefail
    local loop mnt
    tac "$DISCURI_DIR/registru" | while IFS=$'\t' read -r loop mnt; do
        # Any mount below the image's mount point first (tests may nest).
        montari_sub "$mnt" | while IFS= read -r m; do
            [ "$m" = "$mnt" ] && continue
            umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null
        done
        disc_demonteaza "$mnt"
        # Only while the device is still backed by our image (a test may
        # have detached it, and another test's image taken the number): its
        # mounts elsewhere (the program mounts cards under /media) go, then
        # the device.
        if losetup "$loop" 2>/dev/null | grep -qF "$DISCURI_DIR/img/"; then
            montari_dev "$loop" | while IFS= read -r m; do disc_demonteaza "$m"; done
            losetup -d "$loop" 2>/dev/null
        fi
    done
    # A loop device a test attached by itself to an image in our folder.
    local dev fisier
    losetup -n -l -O NAME,BACK-FILE 2>/dev/null | while read -r dev fisier; do
        case $fisier in
            "$DISCURI_DIR/img/"*)
                montari_dev "$dev" | while IFS= read -r m; do disc_demonteaza "$m"; done
                losetup -d "$dev" 2>/dev/null ;;
        esac
    done
    # Whatever is still mounted anywhere below (missed in a table read that
    # raced with other tests' mounts, or mounted again meanwhile) goes before
    # the folder does: rm -rf would otherwise walk into a live card.
    local _ m
    for _ in 1 2 3 4 5; do
        montari_sub "$DISCURI_DIR" | grep -q . || break
        montari_sub "$DISCURI_DIR" | while IFS= read -r m; do disc_demonteaza "$m"; done
        sleep 0.2
    done
    if montari_sub "$DISCURI_DIR" | grep -q .; then
        echo "discuri.sh: still mounted below $DISCURI_DIR, not removing it" >&2
        return 1
    fi
    rm -rf "$DISCURI_DIR"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -u
    cmd=${1:-}; shift || true
    case $cmd in
        nou)
            DISCURI_DIR=$1; mkdir -p "$DISCURI_DIR/img" "$DISCURI_DIR/mnt"; : >>"$DISCURI_DIR/registru"
            mnt=$(disc_nou "$2" "$3" "$4" "${5:-}") || exit 1
            echo "$(disc_loop "$mnt") $mnt" ;;
        curata) DISCURI_DIR=$1; discuri_curata ;;
        garda) discuri_garda "$1" "$2" ;;
        lasa-straine) discuri_lasa_straine ;;
        scoate) DISCURI_DIR=$1; disc_scoate "$2" ;;
        daemon) disc_daemon "$1" ;;
        *) echo "usage: discuri.sh nou DIR KIND LABEL SIZE [partitioned] | curata DIR | garda PID DIR | lasa-straine | scoate DIR MOUNT | daemon MOUNT" >&2; exit 2 ;;
    esac
fi
