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

# card_scos_la CARD NAME before the engine starts, card_scos_in NAME DAEMON
# after: the worker's first read of the card file NAME (open by then, its
# copy begun) is held, the card's FUSE daemon killed meanwhile, then the read
# goes on against the dead card, however fast the machine; then waits for the
# engine (MPID).
card_scos_la() { # CARD NAME
    local i
    SCOS_SEMN=$DISCURI_DIR/citire-tinuta
    rm -f "$SCOS_SEMN"
    "$DRAVONA_TOOLS_BIN/tine-deschiderea" --citire "$1" "$2" "$SCOS_SEMN" --copiere-motor \
        >"$DISCURI_DIR/tine.out" 2>&1 &
    SCOS_TINE=$!
    for ((i = 0; i < 6000; i++)); do
        grep -qx gata "$DISCURI_DIR/tine.out" 2>/dev/null && return 0
        kill -0 "$SCOS_TINE" 2>/dev/null || break
        sleep 0.01
    done
    esec "the hold on $1 did not start: $(cat "$DISCURI_DIR/tine.out")"
}

card_scos_in() { # NAME DAEMON_PID
    local i
    for ((i = 0; i < 30000; i++)); do
        [ -e "$SCOS_SEMN" ] && break
        kill -0 "$MPID" 2>/dev/null || break
        sleep 0.01
    done
    if [ ! -e "$SCOS_SEMN" ]; then
        kill "$SCOS_TINE" 2>/dev/null || true
        esec "the worker never read $1"
    fi
    kill -KILL "$2"
    # The daemon's end is what the held read must meet.
    while kill -0 "$2" 2>/dev/null; do sleep 0.01; done
    rm -f "$SCOS_SEMN"
    wait "$MPID" || true
    kill "$SCOS_TINE" 2>/dev/null || true
    wait "$SCOS_TINE" 2>/dev/null || true
}
