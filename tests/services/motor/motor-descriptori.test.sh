#!/bin/bash
# A card with more files than a desktop session's usual limit on open
# descriptors (soft 1024, here 256): every copy of a batch stays open until
# the batch is durable, so the engine raises its soft limit to the hard one
# and, where the hard one is low too, makes its batches small enough. Either
# way every file is copied and the import ends "gata".
set -euo pipefail
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 256M)
drive=$(disc_nou ext4 DEST 256M)
n=600
mkdir -p "$card/DCIM/100TEST"
head -c $((n * 1000)) /dev/urandom >"$DISCURI_DIR/bloc"
for ((i = 0; i < n; i++)); do
    dd if="$DISCURI_DIR/bloc" of="$card/DCIM/100TEST/IMG_$i.JPG" bs=1000 skip=$i count=1 status=none
done

# ulimit flags: the soft limit alone, then both.
for limita in "-S -n 256" "-n 256"; do
    rm -rf "${drive:?}/Import"
    configureaza "$drive" Import AUTO_EJECT 0
    # shellcheck disable=SC2086
    (ulimit $limita && motor --card "$card" && exit "$RC") || RC=$?
    [ "${RC:-0}" = 0 ] || esec "ulimit $limita: engine exit $RC"
    [ "$(cheie final)" = "gata: $n fisiere copiate, 0 erau deja pe hard" ] ||
        esec "ulimit $limita: final $(cheie final)"
    [ "$(find "$drive/Import" -type f | wc -l)" = "$n" ] || esec "ulimit $limita: files missing"
    fara_partiale "$drive"
    RC=0
done
echo PASS
