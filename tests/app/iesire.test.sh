#!/bin/bash
# Quits during each kind of background work: the process ends cleanly (status
# 0, nothing from a sanitizer) only after the work has ended or stopped; a
# stopped backup leaves no partial file. Images go through discuri.sh.
set -euo pipefail
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
trap discuri_curata EXIT
export QT_QPA_PLATFORM=offscreen

esec=0
ruleaza() {
    local mod=$1 asteptat=$2 iesire cod=0
    iesire=$("$TST_IESIRE" "$mod" 2>"$DISCURI_DIR/err-$mod") || cod=$?
    if [ "$cod" != 0 ] || grep -q "Sanitizer" "$DISCURI_DIR/err-$mod" ||
        { [ -n "$asteptat" ] && ! grep -qx "$asteptat" <<<"$iesire"; }; then
        echo "FAIL $mod: status $cod, stdout '$iesire'" >&2
        cat "$DISCURI_DIR/err-$mod" >&2
        esec=1
    else
        echo "PASS $mod"
    fi
}

ruleaza coada "coada gata 200"
ruleaza limita "limita gata 200"

card=$(mktemp -d)
for i in $(seq 1 200); do : >"$card/IMG_$i.JPG"; done
NUMARARE_CARD=$card ruleaza numarare ""
rm -rf "$card"

foto=$(disc_nou ext4 FOTO 256M)
rezerva=$(disc_nou ext4 REZERVA 256M)
mkdir -p "$foto/Nunta"
head -c 20000000 /dev/urandom >"$foto/Nunta/MVI_0001.MP4"
BACKUP_SURSA=$foto BACKUP_DRIVE=$rezerva ruleaza backup "backup gata 200"
if [ -n "$(find "$rezerva" -name '*.dravona-partial')" ]; then
    echo "FAIL backup: a partial file stayed on the backup drive" >&2
    esec=1
fi
exit $esec
