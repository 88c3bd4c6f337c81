#!/bin/bash
# The program launches an import and exits at once (motor-lansare does what
# START does, then returns): the engine, in a session of its own, carries on
# to the end with the environment the launch gave it.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 1G)
drive=$(disc_nou ext4 DEST 1G)
for i in 1 2 3 4 5; do
    fisier "$card/DCIM/100TEST/IMG_$i.JPG" 40000000
done
configureaza "$drive" Import AUTO_EJECT 0 VERIFICARE da
unset DRAVONA_DATE DRAVONA_BIN

# The engine inherits the launcher's output, so it goes to a file: a pipe
# would stay open until the engine ends.
setsid -w "$DRAVONA_TOOLS_BIN/motor-lansare" --card "$card" >"$DISCURI_DIR/pid" ||
    esec "launcher failed"
pid=$(head -n 1 "$DISCURI_DIR/pid")
[[ $pid =~ ^[0-9]+$ ]] || esec "no engine pid: '$pid'"
# The launcher and its session are gone; 200 MB copied and verified take
# longer than this check.
kill -0 "$pid" 2>/dev/null || esec "the engine ended with the program"
for ((i = 0; i < 12000; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
done
! kill -0 "$pid" 2>/dev/null || esec "engine did not end"
[ "$(cheie state)" = finished ] || esec "state"
[[ $(cheie final) == "gata: 5 fisiere copiate si verificate"* ]] || esec "final $(cheie final)"
[ "$(ls "$drive/Import" | wc -l)" = 5 ] || esec "files"
echo PASS
