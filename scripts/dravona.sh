#!/bin/bash
# One entry point for setting up, building, starting and testing Dravona on
# Debian 12 (as root, or with sudo for the package step).
#
#   bash scripts/dravona.sh porneste   install the build and run packages, build, start the app
#   bash scripts/dravona.sh teste      also the test packages, then build and run every test (root)
#   bash scripts/dravona.sh pachete    only install the packages (build, run and test)
#   bash scripts/dravona.sh construieste
set -euo pipefail

radacina=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${DRAVONA_BUILD_DIR:-$radacina/build}

# What building and running need: compilers and libraries, the fonts, and the
# programs the app and its import engine call to mount, label and unmount
# cards and drives. No server of any kind.
PACHETE_PORNIRE=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libxcb-shape0-dev
    libmount-dev libblkid-dev libudev-dev libssl-dev libglib2.0-dev
    libavahi-client-dev libavahi-glib-dev libfontconfig-dev
    fonts-inter fonts-dejavu-core
    exfatprogs exfat-fuse fusefat fuse3 dosfstools e2fsprogs util-linux eject
    xdg-utils
    libarchive-dev
)

# What the tests add: the formatting check, images with partition tables, the
# library of their own FUSE file systems, a virtual display with a window
# manager, a compositor and an XEmbed tray (trayer), and the daemons they start for themselves on private
# sockets and namespaces (D-Bus, udisks2, polkit, Samba, GVfs, Avahi).
PACHETE_TESTE=(
    clang-format fdisk strace procps iproute2 openssl time
    libfuse3-dev
    xvfb xdotool openbox xcompmgr x11-utils trayer
    dbus dbus-user-session udisks2 polkitd
    samba samba-common-bin smbclient gvfs gvfs-backends gvfs-fuse gvfs-daemons libglib2.0-bin
    avahi-daemon avahi-utils
    desktop-file-utils
)

# Packages whose install scripts start a system-wide daemon, and its units.
# When the test install brings one in, the daemon is stopped and disabled
# again: the tests run their own copies, and a user's machine must not be left
# serving SMB or announcing itself on the network.
declare -A DAEMONI=(
    [samba]="smbd nmbd samba-ad-dc"
    [avahi-daemon]="avahi-daemon.socket avahi-daemon"
    [udisks2]="udisks2"
    [polkitd]="polkit"
    [dbus]="dbus.socket dbus"
)

lipsa() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}

cu_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# pachete NAME...: installs those not installed yet.
pachete() {
    local de_pus
    mapfile -t de_pus < <(lipsa "$@")
    [ ${#de_pus[@]} -eq 0 ] && return 0
    cu_root apt-get -o DPkg::Lock::Timeout=300 update -q
    cu_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "${de_pus[@]}"
}

# opreste_daemoni PACKAGE...: stops and disables the daemons of those packages.
opreste_daemoni() {
    local p u
    for p in "$@"; do
        for u in ${DAEMONI[$p]:-}; do
            # systemd's units, and the init scripts where another init runs
            # them (a container); whichever is not there fails quietly.
            if command -v systemctl >/dev/null; then
                cu_root systemctl stop "$u" >/dev/null 2>&1 || true
                cu_root systemctl disable "$u" >/dev/null 2>&1 || true
            fi
            if [[ $u != *.socket ]] && [ -x "/etc/init.d/$u" ]; then
                cu_root service "$u" stop >/dev/null 2>&1 || true
                cu_root update-rc.d "$u" disable >/dev/null 2>&1 || true
            fi
        done
    done
}

pachete_teste() {
    local noi
    # Only daemons this install brings in: one the user already had stays as it was.
    mapfile -t noi < <(lipsa "${!DAEMONI[@]}")
    pachete "${PACHETE_PORNIRE[@]}" "${PACHETE_TESTE[@]}"
    opreste_daemoni "${noi[@]}"
}

# construieste [ON|OFF]: with or without the tests, tools and benchmarks.
construieste() {
    cmake -S "$radacina" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING="${1:-ON}" >/dev/null
    cmake --build "$build" -j "$(nproc)"
}

case ${1:-} in
    pachete) pachete_teste ;;
    construieste) construieste ;;
    porneste)
        pachete "${PACHETE_PORNIRE[@]}"
        construieste OFF
        exec "$build/bin/dravona"
        ;;
    teste)
        if [ "$(id -u)" -ne 0 ]; then
            echo "teste: rulează ca root (testele atașează și montează imagini de disc)" >&2
            exit 1
        fi
        pachete_teste
        bash "$radacina/scripts/format.sh" verifica
        construieste ON
        cd "$build"
        ctest --output-on-failure -j "$(nproc)" --timeout 900
        ;;
    *)
        echo "folosire: $0 porneste | teste | pachete | construieste" >&2
        exit 2
        ;;
esac
