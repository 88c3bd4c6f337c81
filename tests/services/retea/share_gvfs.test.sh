#!/bin/bash
# Real shares on loopback: Samba bound to 127.0.0.1 inside a network namespace
# of this test (so port 445 is ours alone), GVfs on a private session bus with
# its FUSE mount in a private runtime folder. Then the Qt test mounts through
# them. Every daemon is started here and stopped by its PID.
set -euo pipefail

if [ -z "${DRAVONA_NETNS_SHARE:-}" ]; then
    exec unshare --net env DRAVONA_NETNS_SHARE=1 /bin/bash "$0" "$@"
fi

: "${TST_SHARE_GVFS:?}"
ip link set lo up

D=$(mktemp -d /tmp/dravona-share.XXXXXX)
SMBD=
curata() {
    set +e
    [ -n "$SMBD" ] && kill "$SMBD" 2>/dev/null && wait "$SMBD" 2>/dev/null
    # The RPC helpers smbd starts on demand (samba-dcerpcd and its workers)
    # outlive it: they are found by this run's own configuration file.
    pkill -f -- "--configfile=$D/smb.conf" 2>/dev/null
    for _ in $(seq 100); do
        pgrep -f -- "--configfile=$D/smb.conf" >/dev/null || break
        sleep 0.1
    done
    pkill -KILL -f -- "--configfile=$D/smb.conf" 2>/dev/null
    if mountpoint -q "$D/run/gvfs" 2>/dev/null; then
        fusermount3 -u -z "$D/run/gvfs" 2>/dev/null || umount -l "$D/run/gvfs"
    fi
    rm -rf "$D"
}
trap curata EXIT
trap "exit 1" INT TERM

mkdir -p "$D"/{priv,state,lock,pid,cache,log,rpc,oaspeti,secret,run}
chmod 777 "$D/oaspeti" "$D/secret"
chmod 700 "$D/run"
# The share user must be able to reach its folder.
chmod 711 "$D"
cat >"$D/smb.conf" <<CONF
[global]
  interfaces = lo
  bind interfaces only = yes
  smb ports = 445
  private dir = $D/priv
  state directory = $D/state
  lock directory = $D/lock
  pid directory = $D/pid
  cache directory = $D/cache
  ncalrpc dir = $D/rpc
  log file = $D/log/smbd.log
  server role = standalone server
  map to guest = Bad User
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
  server min protocol = SMB2
[share]
  path = $D/oaspeti
  guest ok = yes
  read only = no
  force user = root
[secret]
  path = $D/secret
  guest ok = no
  read only = no
  valid users = daemon
[privat]
  path = $D/secret
  guest ok = no
  read only = no
  valid users = daemon
CONF
# A throwaway account in this Samba's own password database, mapped onto the
# existing "daemon" user; nothing on the machine changes.
printf 'parola-de-test\nparola-de-test\n' | pdbedit -s "$D/smb.conf" -a -t -u daemon >/dev/null

# smbd signals its whole process group when it stops: it gets one of its own.
smbd --foreground -s "$D/smb.conf" >"$D/log/smbd.out" 2>&1 &
SMBD=$!
for _ in $(seq 100); do
    smbclient -N -s "$D/smb.conf" -L //127.0.0.1 >/dev/null 2>&1 && break
    sleep 0.1
done

cat >"$D/sesiune.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

# No service folders on this bus: nothing is started behind our back.
export XDG_RUNTIME_DIR="$D/run"
export GIO_USE_VOLUME_MONITOR=unix
export SHARE_PAROLA=parola-de-test
dbus-run-session --config-file="$D/sesiune.conf" -- /bin/bash -c '
    set -u
    G= F=
    opreste() { [ -n "$F" ] && kill "$F" 2>/dev/null; [ -n "$G" ] && kill "$G" 2>/dev/null; wait 2>/dev/null; }
    trap opreste EXIT
    source "$DRAVONA_TOOLS/bus_sesiune.sh"
    /usr/libexec/gvfsd --no-fuse & G=$!
    # gvfsd-fuse announces itself to gvfsd once, at start: gvfsd must be on
    # the bus by then, or no mount ever gets a local path.
    asteapta_nume_bus org.gtk.vfs.Daemon
    mkdir -p "$XDG_RUNTIME_DIR/gvfs"
    /usr/libexec/gvfsd-fuse "$XDG_RUNTIME_DIR/gvfs" -f & F=$!
    for _ in $(seq 100); do
        mountpoint -q "$XDG_RUNTIME_DIR/gvfs" && ls "$XDG_RUNTIME_DIR/gvfs" >/dev/null && break
        sleep 0.1
    done
    "$TST_SHARE_GVFS"
' 2> >(grep -v "Failed to set fd limit" >&2)
