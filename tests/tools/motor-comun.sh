#!/bin/bash
# Shared by the import engine's shell tests: a data directory, the engine run
# as the program runs it, and readers of its status files. Source it after
# tests/tools/discuri.sh and discuri_init.

MOTOR=$DRAVONA_SHARE/card-import.sh
D=${XDG_DATA_HOME:-$HOME/.local/share}/Dravona
mkdir -p -m 700 "$D"
SONDA=$DRAVONA_TOOLS_BIN/dravona-sonda

esec() {
    echo "FAIL: $*" >&2
    [ -f "$D/import.stare" ] && sed 's/^/  stare: /' "$D/import.stare" >&2
    [ -f "$D/jurnal.log" ] && tail -n 5 "$D/jurnal.log" | sed 's/^/  jurnal: /' >&2
    exit 1
}

# The configuration the way the program writes it.
configureaza() { # DRIVE FOLDER [KEY VALUE]...
    rm -f "$D/config.conf"
    "$SONDA" conf-scrie "$1" "$2" || esec "conf-scrie refused"
    shift 2
    while (($#)); do
        "$SONDA" conf-set "$1" "$2" || esec "conf-set $1"
        shift 2
    done
}

# Runs the engine to its end; its exit code in RC.
motor() {
    RC=0
    DRAVONA_DATE=$D DRAVONA_BIN=${MOTOR_BIN:-$DRAVONA_EXE} /bin/bash "$MOTOR" "$@" || RC=$?
}

# Starts it in the background; its pid in MPID.
motor_fundal() {
    DRAVONA_DATE=$D DRAVONA_BIN=${MOTOR_BIN:-$DRAVONA_EXE} /bin/bash "$MOTOR" "$@" &
    MPID=$!
}

cheie() { # KEY [FILE]
    local f=${2:-$D/import.stare}
    [ -f "$f" ] || return 0
    awk -v k="$1" 'index($0, k "=") == 1 { v = substr($0, length(k) + 2) } END { printf "%s", v }' "$f"
}

# Waits (up to 60 s) until "state" is the given word.
asteapta() { # WORD
    local i
    for ((i = 0; i < 6000; i++)); do
        [ "$(cheie state)" = "$1" ] && return 0
        sleep 0.01
    done
    esec "state never became $1"
}

# A command word, written as the panel writes it.
comanda() {
    printf '%s' "$1" >"$D/import.comanda.tmp" && mv -f "$D/import.comanda.tmp" "$D/import.comanda"
}

# Holds the engine still while a command lands exactly before its first file:
# "running" is written after "continua" and before the card is read.
comanda_la_pornire() { # WORD
    asteapta running
    kill -STOP "$MPID"
    comanda "$1"
    kill -CONT "$MPID"
}

fara_partiale() { # DIR
    local p
    p=$(find "$1" -name '*.dravona-partial' 2>/dev/null | head -n 1)
    [ -z "$p" ] || esec "partial file left: $p"
}

# Random bytes of a given size.
fisier() { # PATH BYTES
    mkdir -p "$(dirname "$1")"
    head -c "$2" /dev/urandom >"$1"
}

# strica_la_verificare DRIVE LOOP [COMMAND]: the program the engine calls,
# wrapped so that the drive's copy of Import/C.JPG goes bad just before it is
# verified (seven bytes written into its first block beneath the file
# system); COMMAND, if given, runs right after, in the same wrapper. Sets and
# exports MOTOR_BIN.
strica_la_verificare() {
    local drive=$1 loop=$2 extra=${3:-}
    local img
    img=$(losetup -n -O BACK-FILE "$loop")
    MOTOR_BIN=$DISCURI_DIR/dravona-stricat
    cat >"$MOTOR_BIN" <<SCRIPT
#!/bin/bash
if [ "\$1" = --verifica ]; then
    bs=\$(stat -f -c %S "$drive")
    bloc=\$(debugfs -R "bmap /Import/C.JPG 1" "$loop" 2>/dev/null | tr -d '[:space:]')
    printf 'STRICAT' | dd of="$img" bs=1 seek=\$((bloc * bs + 17)) conv=notrunc,fsync status=none
    $extra
fi
exec "$DRAVONA_EXE" "\$@"
SCRIPT
    chmod +x "$MOTOR_BIN"
    export MOTOR_BIN
}

# Kills a card's FUSE daemon while the engine's worker holds the card file
# NAME open (in the middle of its copy), then waits for the engine (MPID).
card_scos_in() { # NAME DAEMON_PID
    local w= i
    for ((i = 0; i < 6000; i++)); do
        [ -n "$w" ] || w=$(pgrep -P "$MPID" -f -- '--copiere-motor$' | head -n 1)
        [ -n "$w" ] && ls -l "/proc/$w/fd" 2>/dev/null | grep -qF "/$1" && break
        sleep 0.01
    done
    ((i < 6000)) || esec "the worker never opened $1"
    kill -KILL "$2"
    wait "$MPID" || true
}
