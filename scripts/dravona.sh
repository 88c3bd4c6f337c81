#!/bin/bash
# One entry point for setting up, building, starting and testing Dravona on
# Debian 12 (as root, or with sudo for the package step).
#
#   bash scripts/dravona.sh porneste   install packages, build, start the app
#   bash scripts/dravona.sh teste      install packages, build, run every test
#   bash scripts/dravona.sh pachete    only install the packages
#   bash scripts/dravona.sh construieste
set -euo pipefail

radacina=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${DRAVONA_BUILD_DIR:-$radacina/build}

# Build and run-time libraries, then what the tests need: real file systems
# through FUSE, daemons started by the tests, a virtual display.
PACHETE=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools
    libmount-dev libblkid-dev libudev-dev libssl-dev libglib2.0-dev
    libavahi-client-dev libavahi-glib-dev libarchive-dev libfontconfig-dev
    fonts-inter fonts-dejavu-core
    libbenchmark-dev
    xvfb xauth imagemagick xdotool openbox xcompmgr
    dbus dbus-user-session udisks2 polkitd
    exfatprogs exfat-fuse fusefat fuse3 dosfstools mtools e2fsprogs fdisk util-linux
    samba samba-common-bin smbclient gvfs gvfs-backends gvfs-fuse gvfs-daemons libglib2.0-bin
    avahi-daemon avahi-utils iproute2 strace procps psmisc openssl coreutils time
)

pachete() {
    local lipsa=()
    for p in "${PACHETE[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || lipsa+=("$p")
    done
    [ ${#lipsa[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 update -q
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "${lipsa[@]}"
}

construieste() {
    cmake -S "$radacina" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j "$(nproc)"
}

case ${1:-} in
    pachete) pachete ;;
    construieste) construieste ;;
    porneste)
        pachete
        construieste
        exec "$build/bin/dravona"
        ;;
    teste)
        pachete
        construieste
        cd "$build"
        ctest --output-on-failure -j "$(nproc)" --timeout 900
        ;;
    *)
        echo "folosire: $0 porneste | teste | pachete | construieste" >&2
        exit 2
        ;;
esac
