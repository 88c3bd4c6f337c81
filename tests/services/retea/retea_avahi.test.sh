#!/bin/bash
# The network browser against a real Avahi daemon, which runs in network,
# mount and host-name namespaces of this test: two veth ends that exist only
# here carry its multicast, a private system bus carries its D-Bus, a tmpfs
# over /run holds its pid file. Nothing reaches a real interface.
set -euo pipefail

if [ -z "${DRAVONA_NETNS_AVAHI:-}" ]; then
    exec unshare --net --mount --uts --propagation private \
        env DRAVONA_NETNS_AVAHI=1 /bin/bash "$0" "$@"
fi

source "$DRAVONA_TOOLS/discuri.sh"
discuri_lasa_straine
: "${TST_RETEA_AVAHI:?}"
D=$(mktemp -d /tmp/dravona-avahi.XXXXXX)
BUS=
curata() {
    set +e
    [ -s "$D/avahi.pid" ] && kill "$(cat "$D/avahi.pid")" 2>/dev/null
    [ -n "$BUS" ] && kill "$BUS" 2>/dev/null && wait "$BUS" 2>/dev/null
    rm -rf "$D"
}
trap curata EXIT
trap "exit 1" INT TERM

# This computer's name differs from the one Avahi announces.
hostname statia
ip link set lo up
ip link add v0 type veth peer name v1
ip addr add 10.77.0.1/24 dev v0
ip addr add 10.77.0.2/24 dev v1
ip link set v0 up
ip link set v1 up

mount -t tmpfs tmpfs /run
mkdir -p /run/avahi-daemon "$D/servicii"
# Static services of the machine, if any, stay out.
[ -d /etc/avahi/services ] && mount --bind "$D/servicii" /etc/avahi/services

cat >"$D/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$D/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$D/bus.conf" --nofork --nopidfile &
BUS=$!
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$D/bus"
for _ in $(seq 600); do [ -S "$D/bus" ] && break; sleep 0.1; done

cat >"$D/avahi.conf" <<CONF
[server]
host-name=gazda
domain-name=local
use-ipv4=yes
use-ipv6=yes
allow-interfaces=v0,v1
enable-dbus=yes
ratelimit-interval-usec=1000000
ratelimit-burst=1000
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
# The test starts the daemon itself (it stops and restarts it) and writes its
# PID here, so a test that dies still leaves nothing running.
export AVAHI_CONF="$D/avahi.conf" AVAHI_PID="$D/avahi.pid"

"$TST_RETEA_AVAHI"
