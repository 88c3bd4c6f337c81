#!/bin/bash
# The installed program on a private display, driven from outside as a person
# drives it: the pointer and the keyboard through xdotool, what is on screen
# read from screenshots. Sourced by the end-to-end stories and by
# scripts/capturi.sh, under set -euo pipefail:
#
#   poveste_init                         install the build DRAVONA_EXE is in
#                                        into a temporary prefix; Xvfb,
#                                        openbox, xcompmgr, a session bus, a
#                                        fresh HOME, disk images; screenshots
#                                        into CAPTURI (a new folder if unset)
#   program_porneste / program_opreste   the installed program, by its PID
#   clic CONTROL...                      click where loc-clic says CONTROL is
#   clic_vazut CONTROL...                the same once something is drawn there
#   captura NAME                         the whole screen into CAPTURI
#   asteapta SECONDS WHAT COMMAND...     until COMMAND succeeds, else fail
#   se_vede_text CONTROL... -- TEXT      TEXT is what CONTROL's line shows
# Everything started is stopped by its PID and every image is unmounted and
# detached by the EXIT trap, also when a step fails.

# A mount namespace of its own (re-executing the story in it), so network
# shares and drives that other work on the machine mounts never appear in the
# program's lists; the shares already mounted are hidden from it here.
if [ -z "${POVESTE_SPATIU:-}" ]; then
    exec unshare -m --propagation private env POVESTE_SPATIU=1 /bin/bash "$0" "$@"
fi
while read -r _ tinta tip _; do
    case $tip in
        fuse.gvfsd-fuse | cifs | smb3 | nfs | nfs4 | davfs | fuse.davfs)
            umount -l "$(printf '%b' "${tinta//\\/\\0}")" 2>/dev/null || true ;;
    esac
done < <(tac /proc/self/mounts)

source "$DRAVONA_TOOLS/x_privat.sh"
source "$DRAVONA_TOOLS/discuri.sh"
discuri_lasa_straine

ECRAN=1600x1200
P_PID=
P_BUS=
P_DIR=
P_UNELTE=() # the story's own helpers still running, stopped at the end

poveste_curata() {
    local -
    set +e
    program_opreste
    local u
    for u in "${P_UNELTE[@]}"; do kill "$u" 2>/dev/null; done
    [ -z "$P_BUS" ] || kill "$P_BUS" 2>/dev/null
    P_BUS=
    x_opreste
    discuri_curata
    [ -z "$P_DIR" ] || rm -rf "$P_DIR"
    P_DIR=
}

poveste_init() {
    local build
    build=$(dirname "$(dirname "$DRAVONA_EXE")")
    P_CAPTURI=${CAPTURI:-$(mktemp -d)}
    mkdir -p "$P_CAPTURI"
    discuri_init
    P_DIR=$(mktemp -d /tmp/dravona-poveste.XXXXXX)
    trap poveste_curata EXIT
    P_PREFIX=$P_DIR/prefix
    cmake --install "$build" --prefix "$P_PREFIX" >/dev/null
    x_porneste "$ECRAN"
    x_manager
    x_compozitor
    # A fresh home: the program meets this user for the first time.
    export HOME=$P_DIR/home
    mkdir -p "$HOME"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
    export XDG_RUNTIME_DIR=$P_DIR/run
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    P_DATE=$HOME/.local/share/Dravona
    # What the cards held, to compare the copies against.
    SURSA=$P_DIR/sursa
    mkdir -p "$SURSA"
    P_LOG=$P_DIR/program.log
    local adresa
    {
        read -r adresa
        read -r P_BUS
    } < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$adresa
}

program_porneste() {
    "$P_PREFIX/bin/dravona" >>"$P_LOG" 2>&1 &
    P_PID=$!
}

program_opreste() {
    [ -n "$P_PID" ] || return 0
    kill "$P_PID" 2>/dev/null || true
    wait "$P_PID" 2>/dev/null || true
    P_PID=
}

loc() {
    QT_QPA_PLATFORM=offscreen "$LOC_CLIC" "$ECRAN" "$@" 2>/dev/null
}

# A person's click: the pointer travels there, rests a moment, presses.
clic() {
    local x y
    read -r x y < <(loc "$@") || { echo "loc-clic knows no '$*'" >&2; return 1; }
    xdotool mousemove --sync "$x" "$y"
    sleep 0.4
    xdotool click 1
    sleep 0.6
}

scrie() {
    xdotool type --delay 60 -- "$1"
}

captura() {
    "$CAPTURA_ECRAN" "$P_CAPTURI/$1.png" 2>/dev/null
}

# Thousandths of the rectangle X Y W H close to each colour, on the screen now.
culoare() {
    "$CAPTURA_ECRAN" "$P_DIR/acum.png" "$@" 2>/dev/null
}

# se_vede_text STATE... CONTROL -- TEXT: the line CONTROL of that state shows
# TEXT in the panel's semibold font at 22 pixels, glyph for glyph (a missing
# diacritic already fails).
se_vede_text() {
    local args=()
    while [ "$1" != -- ]; do
        args+=("$1")
        shift
    done
    local x y w h d
    read -r x y w h < <(loc zona "${args[@]}") || return 1
    d=$("$CAPTURA_ECRAN" "$P_DIR/acum.png" text "$x" "$y" "$w" "$h" 22 "$2" 2>/dev/null)
    [ "$d" -le 1 ]
}

# se_vede_inceput STATE... CONTROL -- TEXT: the same for the start of the
# line (the status line goes on with the time left).
se_vede_inceput() {
    local args=()
    while [ "$1" != -- ]; do
        args+=("$1")
        shift
    done
    local x y w h d
    read -r x y w h < <(loc zona "${args[@]}") || return 1
    d=$("$CAPTURA_ECRAN" "$P_DIR/acum.png" inceput "$x" "$y" "$w" "$h" 22 "$2" 2>/dev/null)
    [ "$d" -le 1 ]
}

# Something is drawn (light on the black panel) around CONTROL's point.
se_vede() {
    local x y e
    read -r x y < <(loc "$@") || return 1
    # Texts start at the control's left: look from well left of its middle.
    e=$("$CAPTURA_ECRAN" "$P_DIR/acum.png" cerneala $((x - 200)) $((y - 7)) 320 14 2>/dev/null)
    [ "$e" != nimic ]
}

# A click on a control once it is drawn, as a person waits to see it, then
# a pause while the panel answers.
clic_vazut() {
    asteapta 120 "$* drawn" se_vede "$@"
    clic "$@"
    sleep 1
}

# Orange (the chosen drive's name and pill, the backup pill) on drive row I.
portocaliu_pe_rand() {
    local x y
    read -r x y < <(loc "$@") || return 1
    local o
    o=$(culoare $((x - 140)) $((y - 34)) 300 48 f39020) || return 1
    [ "${o:-0}" -gt 20 ]
}

# alege_rand STATE... rand|backup I [NAME]: click it until the row turns
# orange, as a person clicks again when the first click did nothing.
alege_rand() {
    local _
    for _ in 1 2 3; do
        clic_vazut "$@"
        asteapta_tacut 5 portocaliu_pe_rand "$@" && return 0
    done
    asteapta 120 "$* chosen (orange)" portocaliu_pe_rand "$@"
}

asteapta_tacut() {
    local secunde=$1 i
    shift
    for ((i = 0; i < secunde * 5; i++)); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

# The capsule rests as the pill: black at the top, nothing of it below, and
# one 220 x 40 shape, square against the top edge and rounded (16) at its two
# bottom corners only; as the compositor shows it, and again bare, where the
# window's own shape cuts it.
pastila() {
    local cx=$((${ECRAN%x*} / 2)) sus jos
    sus=$(culoare $((cx - 90)) 4 180 24 000000) || return 1
    jos=$(culoare $((cx - 280)) 120 560 400 000000) || return 1
    [ "${sus:-0}" -gt 600 ] && [ "${jos:-1000}" -lt 50 ] || return 1
    forma_pastilei || return 1
    x_fara_compozitor
    local bun=1
    asteapta_tacut 5 forma_pastilei || bun=0
    x_compozitor
    [ "$bun" = 1 ]
}

forma_pastilei() {
    local cx=$((${ECRAN%x*} / 2)) gresite
    gresite=$("$CAPTURA_ECRAN" "$P_DIR/acum.png" contur $((cx - 110)) 0 220 40 16 2>/dev/null) \
        || return 1
    [ "${gresite:-1}" -eq 0 ]
}

asteapta() {
    local secunde=$1 ce=$2 i
    shift 2
    for ((i = 0; i < secunde * 5; i++)); do
        "$@" && return 0
        if [ -n "$P_PID" ] && ! kill -0 "$P_PID" 2>/dev/null; then
            # It may have ended just after the look above, when its end is
            # what is waited for: look once more before calling it a death.
            "$@" && return 0
            local cod=0
            wait "$P_PID" 2>/dev/null || cod=$?
            echo "the program died (exit status $cod)" >&2
            P_PID=
            break
        fi
        sleep 0.2
    done
    esec_poveste "waited ${secunde}s for: $ce"
}

# A failed step: the screen, the program's log and its data are kept in
# CAPTURI, the engine's status and log printed.
esec_poveste() {
    captura "esec" || true
    cp "$P_LOG" "$P_CAPTURI/program.log" 2>/dev/null || true
    [ -z "${P_DATE:-}" ] || cp -r "$P_DATE" "$P_CAPTURI/date" 2>/dev/null || true
    echo "FAIL: $1 (screen in $P_CAPTURI/esec.png)" >&2
    tail -n 20 "$P_LOG" >&2 || true
    [ -f "$P_DATE/import.stare" ] && cat "$P_DATE/import.stare" >&2
    [ -f "$P_DATE/jurnal.log" ] && tail -n 15 "$P_DATE/jurnal.log" >&2
    # What had the keyboard, and the failure once more: a report that keeps
    # only the end of the output still says which step it was.
    echo "keyboard focus: $(xdotool getwindowfocus getwindowname 2>&1 | tr '\n' ' ')" >&2
    echo "program: ${P_PID:-not running}" >&2
    echo "FAIL: $1" >&2
    return 1
}

# A value of the engine's status file (what the panel itself reads).
stare() {
    [ -f "$P_DATE/import.stare" ] || return 0
    sed -n "s/^$1=//p" "$P_DATE/import.stare" 2>/dev/null | head -n 1 || true
}

# For asteapta, which runs its command again at every try (a "$(stare …)"
# in its arguments would be read once, when the wait begins).
stare_este() { [ "$(stare state)" = "$1" ]; }
# A run other than the one that started at $1 ("" for none) has begun.
pornit_dupa() {
    local s
    s=$(stare started)
    [ -n "$s" ] && [ "$s" != "$1" ]
}

# card_pregatit LABEL SIZE JPG_BYTES CR3_BYTES PAIRS
# A card as a camera leaves it, prepared before the program sees it: written
# through a mount of its own, then unmounted and detached. Its files are kept
# in $SURSA to compare copies against. Prints the card's mount point.
card_pregatit() {
    local label=$1 marime=$2 jpg=$3 cr3=$4 perechi=$5 m i n
    m=$(disc_nou exfat "$label" "$marime")
    mkdir -p "$m/DCIM/100CANON" "$m/MISC"
    for i in $(seq 1 "$perechi"); do
        n=$(printf '%04d' "$i")
        head -c $((jpg + i * 7919)) /dev/urandom >"$SURSA/IMG_$n.JPG"
        head -c $((cr3 + i * 104729)) /dev/urandom >"$SURSA/IMG_$n.CR3"
        cp "$SURSA/IMG_$n.JPG" "$SURSA/IMG_$n.CR3" "$m/DCIM/100CANON/"
    done
    printf 'AUTPLAY\n' >"$SURSA/AUTPLAY.MRK"
    cp "$SURSA/AUTPLAY.MRK" "$m/MISC/"
    sync
    disc_scoate "$m"
    echo "$m"
}

# disc_pune MNT KIND: the image made for MNT attached again and mounted
# there, as when the card or drive is plugged in.
disc_pune() {
    local mnt=$1 kind=$2 loop
    loop=$(losetup -f --show "$DISCURI_DIR/img/$(basename "$mnt").img")
    printf '%s\t%s\n' "$loop" "$mnt" >>"$DISCURI_DIR/registru"
    disc_monteaza "$kind" "$loop" "$mnt"
}

# Every file of the card, byte for byte, in DIR.
copii_exacte() {
    local f
    for f in "$SURSA"/*; do
        cmp -s "$f" "$1/$(basename "$f")" || return 1
    done
}
