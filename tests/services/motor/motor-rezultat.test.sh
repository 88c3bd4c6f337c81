#!/bin/bash
# An import whose outcome the engine cannot know is a failure: no "GATA", no
# eject (AUTO_EJECT 1), a final with "ESUAT", exit 1. Each case on an exFAT
# card and an ext4 drive, every file copied:
#   rezultate   the worker's results file cannot be written (a folder takes
#               its place once the engine has checked its data files, as on
#               a data folder gone read-only)
#   sfarsit     the worker dies after the last file, before it reports its end
#   tacut       the worker's end report never comes (it stops answering)
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

# The worker's replies passed on until its end report, which is dropped; then
# it goes. Sets and exports MOTOR_BIN.
lucrator_fara_sfarsit() { # MODE: mort | tacut
    MOTOR_BIN=$DISCURI_DIR/dravona-fara-sfarsit
    cat >"$MOTOR_BIN" <<SCRIPT
#!/bin/bash
if [ "\$#" = 1 ] && [ "\$1" = --copiere-motor ]; then
    exec 3<&0
    # (An explicit stdin: a command sent to the background would get /dev/null.)
    { "$DRAVONA_EXE" "\$@" <&3 & echo \$! >"$DISCURI_DIR/lucrator.pid"; wait; } |
        while IFS= read -r -N 64 rec; do
            case \$rec in
                SFARSIT*)
                    if [ "$1" = tacut ]; then
                        echo \$BASHPID >"$DISCURI_DIR/tacut.pid"
                        while :; do sleep 0.2; done
                    fi
                    kill -KILL "\$(cat "$DISCURI_DIR/lucrator.pid")"
                    exit 0 ;;
            esac
            printf '%s' "\$rec"
        done
    exit 0
fi
exec "$DRAVONA_EXE" "\$@"
SCRIPT
    chmod +x "$MOTOR_BIN"
    export MOTOR_BIN
}

# The worker started only once a folder stands where its results go: the
# engine's own check of its data files at start has passed by then.
lucrator_fara_rezultate() {
    MOTOR_BIN=$DISCURI_DIR/dravona-fara-rezultate
    cat >"$MOTOR_BIN" <<SCRIPT
#!/bin/bash
if [ "\$#" = 1 ] && [ "\$1" = --copiere-motor ]; then
    mkdir "$D/import.rezultate" || exit 1
fi
exec "$DRAVONA_EXE" "\$@"
SCRIPT
    chmod +x "$MOTOR_BIN"
    export MOTOR_BIN
}

n=0
for caz in rezultate sfarsit tacut; do
    n=$((n + 1))
    card=$(disc_nou exfat "CARD$n" 256M)
    drive=$(disc_nou ext4 "DEST$n" 256M)
    for f in A B C; do
        fisier "$card/DCIM/100TEST/$f.JPG" 300000
    done
    MOTOR_BIN=$DRAVONA_EXE
    unset DRAVONA_LIMITA_LUCRATOR
    case $caz in
        rezultate) lucrator_fara_rezultate ;;
        sfarsit) lucrator_fara_sfarsit mort ;;
        tacut)
            lucrator_fara_sfarsit tacut
            export DRAVONA_LIMITA_LUCRATOR=3
            ;;
    esac
    configureaza "$drive" Import AUTO_EJECT 1
    motor --card "$card"
    rmdir "$D/import.rezultate" 2>/dev/null || true
    [ -f "$DISCURI_DIR/tacut.pid" ] && kill "$(cat "$DISCURI_DIR/tacut.pid")" 2>/dev/null
    rm -f "$DISCURI_DIR/tacut.pid"
    [ "$RC" = 1 ] || esec "$caz: exit $RC"
    [ "$(cheie state)" = finished ] || esec "$caz: state"
    final=$(cheie final)
    [[ $final == *ESUAT* && $final != gata* ]] || esec "$caz: final '$final'"
    titlu=$(cheie mesaj_titlu "$D/import.mesaj")
    [ "$titlu" = "IMPORT INCOMPLET" ] || esec "$caz: message '$titlu'"
    [[ $(cheie mesaj "$D/import.mesaj") != *"0 AU ESUAT"* ]] || esec "$caz: '0 AU ESUAT' in the message"
    mountpoint -q "$card" || esec "$caz: the card was ejected"
    ! grep -q 'Card demontat' "$D/jurnal.log" || esec "$caz: an unmount was logged"
    rm -f "$D/jurnal.log"
done
unset DRAVONA_LIMITA_LUCRATOR
echo PASS
