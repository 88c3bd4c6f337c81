#!/bin/bash
# The menu without the tray's help, and "Ascunde Dravona" with a real XEmbed
# tray (Debian's trayer), on a private display under openbox, driven through
# xdotool: a right click on the pill and on the open panel shows the three
# menus, kept above the panel's own re-raising; hiding leaves the tray icon
# alone and a second launch brings back every window it hid.
set -euo pipefail
source "$DRAVONA_TOOLS/x_privat.sh"

dir=$(mktemp -d)
P=
T=
E=
curata() {
    local p
    for p in $P $E $T; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    x_opreste
    rm -rf "$dir"
}
trap curata EXIT
esec() {
    echo "FAIL: $*" >&2
    xwininfo -root -children >&2 || true
    [ -z "$P" ] || cat "$dir/program.log" >&2
    exit 1
}

ECRAN=1600x1200
x_porneste "$ECRAN"
x_manager

# No session bus: the tray icon is the XEmbed one, in trayer's window.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$dir/run
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME/.local/share/Dravona"
printf '# Dravona\nPRIMA_PORNIRE="gata"\n' >"$HOME/.local/share/Dravona/config.conf"

# asteapta SECONDS WHAT COMMAND...: until COMMAND succeeds (limits far above
# the slowest machine; each step waits for what it needs, never a set time).
asteapta() {
    local limita=$1 ce=$2 i
    shift 2
    for ((i = 0; i < limita * 10; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    esec "waited ${limita}s for $ce"
}

# Our windows: the panel's (680 x 1200), the icon inside trayer's window, a
# viewable menu, the About window.
fereastra_panou() { xwininfo -root -children | awk '/\("dravona" "Dravona"\)  680x1200/ {print $1; exit}'; }
fereastra_tava() {
    local t
    t=$(xwininfo -root -tree | awk '/\("panel" "trayer"\)/ {print $1; exit}')
    [ -n "$t" ] && xwininfo -tree -id "$t" | awk '/\("dravona" "Dravona"\)/ {print $1; exit}'
}
vazuta() { [ -n "$1" ] && xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# A menu: a viewable window of ours on the root that is neither the panel
# nor About (the icon lives inside trayer's window).
meniu_deschis() {
    local w
    for w in $(xwininfo -root -children \
        | awk '/\("dravona" "Dravona"\)/ && !/680x1200/ && !/"Despre Dravona"/ {print $1}'); do
        vazuta "$w" && { echo "$w"; return 0; }
    done
    return 1
}
fara_meniu() { ! meniu_deschis >/dev/null; }
# clic_meniu WHAT: a right click where the pointer is, until a menu shows. A
# busy machine may map the window before it takes clicks there (its input
# shape comes with the first paint), and such a click reaches nothing; it is
# given again only after 15 s without a menu, far above the slowest answer.
clic_meniu() {
    local runda i
    for ((runda = 0; runda < 4; runda++)); do
        xdotool click 3
        for ((i = 0; i < 150; i++)); do
            meniu_deschis >/dev/null && return 0
            sleep 0.1
        done
    done
    esec "waited 60s for $1"
}
despre() { xwininfo -root -tree | awk '/"Despre Dravona": \("dravona"/ {print $1; exit}'; }
despre_vazut() { vazuta "$(despre)"; }
panou_vazut() { vazuta "$(fereastra_panou)"; }
panou_ascuns() { ! panou_vazut; }
tava_vazuta() { vazuta "$(fereastra_tava)"; }
# A is above B among the root's children (xwininfo lists the top first).
deasupra() {
    xwininfo -root -children | awk -v a="$1" -v b="$2" '
        $1 == a && !vb { va = 1 } $1 == b && !va { vb = 1 } END { exit va ? 0 : 1 }'
}

trayer --edge bottom --align right --widthtype pixel --width 200 --height 32 \
    --SetDockType true >/dev/null 2>&1 &
T=$!
asteapta 120 "trayer's window" bash -c 'xwininfo -root -tree | grep -q "(\"panel\" \"trayer\")"'

"$DRAVONA_EXE" >"$dir/program.log" 2>&1 &
P=$!
asteapta 120 "the pill" panou_vazut
asteapta 120 "the tray icon" tava_vazuta
PANOU=$(fereastra_panou)

# The restacks on the root, to see the panel's own re-raising happen.
# It may start listening late: the panel re-raises itself twice a second for
# ever, so a later tick is seen instead.
stdbuf -oL xev -root -event substructure >"$dir/xev.log" 2>/dev/null &
E=$!

# restivuite: the windows configured (restacked) since line N of xev's log.
restivuite() {
    tail -n +"$1" "$dir/xev.log" | awk '
        /^ConfigureNotify/ { c = 1; next }
        c && /window 0x/ { match($0, /window 0x[0-9a-f]+,/); print substr($0, RSTART + 7, RLENGTH - 8); c = 0 }'
}
# The panel re-raised itself after line N, and the menu M went above it after that.
meniul_ramane_sus() {
    local n=$1 m=$2
    restivuite "$n" | awk -v p="$PANOU" -v m="$m" '
        $1 == p { vp = 1 } vp && $1 == m { ok = 1 } END { exit ok ? 0 : 1 }' \
        && deasupra "$m" "$PANOU"
}

# 1. A right click on the resting pill: the menu, above the panel, and its
#    first item opens About.
read -r x y < <(QT_QPA_PLATFORM=offscreen "$LOC_CLIC" "$ECRAN" pastila 2>/dev/null)
xdotool mousemove --sync "$x" "$y"
linie=$(wc -l <"$dir/xev.log")
clic_meniu "the menu on the pill"
M=$(meniu_deschis)
asteapta 60 "the menu to stay above the re-raised panel" meniul_ramane_sus "$((linie + 1))" "$M"
xdotool key Down Right Return
asteapta 60 "About from the pill's menu" despre_vazut
asteapta 60 "the menu to close" fara_meniu

# 2. "Ascunde Dravona" from the tray icon's own menu: our windows go, the
#    icon stays.
read -r ix iy < <(xdotool getwindowgeometry --shell "$(fereastra_tava)" | awk -F= '
    /^X=/ {x = $2} /^Y=/ {y = $2} /^WIDTH=/ {w = $2} /^HEIGHT=/ {h = $2}
    END {print x + int(w / 2), y + int(h / 2)}')
xdotool mousemove --sync "$ix" "$iy" click 3
asteapta 60 "the tray icon's menu" meniu_deschis
# Despre Dravona, Setări…, Ascunde Dravona (no update feed in this build).
xdotool key Down Right Down Down Return
asteapta 60 "the panel to hide" panou_ascuns
despre_vazut && esec "About stayed on screen"
tava_vazuta || esec "hiding took the tray icon away"

# 3. A second launch reopens: everything hidden comes back, the icon is there.
"$DRAVONA_EXE" >>"$dir/program.log" 2>&1 || esec "the second launch failed"
asteapta 60 "the panel back" panou_vazut
asteapta 60 "About back" despre_vazut
tava_vazuta || esec "the tray icon is gone after reopening"

# 4. A right click on the open panel: the same menu, whose last item quits.
read -r x y < <(QT_QPA_PLATFORM=offscreen "$LOC_CLIC" "$ECRAN" titlu 2>/dev/null)
# Open once its status line is drawn ("Aștept un card").
titlu_vazut() {
    [ "$("$CAPTURA_ECRAN" "$dir/acum.png" cerneala $((x - 200)) $((y - 7)) 320 14 2>/dev/null)" \
        != nimic ]
}
asteapta 60 "the open panel" titlu_vazut
# Beside the status line, on the panel's black.
xdotool mousemove --sync "$((x - 230))" "$y"
linie=$(wc -l <"$dir/xev.log")
clic_meniu "the menu on the open panel"
M=$(meniu_deschis)
asteapta 60 "the menu to stay above the re-raised panel" meniul_ramane_sus "$((linie + 1))" "$M"
# Despre, Setări…, Ascunde, Ieșire din Dravona.
xdotool key Down Right Down Down Down Return
for ((i = 0; i < 600; i++)); do
    kill -0 "$P" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$P" 2>/dev/null && esec "\"Ieșire din Dravona\" did not quit"
set +e
wait "$P"
cod=$?
set -e
P=
[ "$cod" -eq 0 ] || esec "the program ended with $cod"
echo ok
