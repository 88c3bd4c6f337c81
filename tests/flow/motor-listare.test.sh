#!/bin/bash
# The engine keeps its status fresh while it lists a large card: a listing
# held back (a find that waits before it starts) sees "running" rewritten
# before it goes on, and the run then finishes whole.
set -eu
source "$DRAVONA_TOOLS/discuri.sh"
discuri_init
source "$DRAVONA_TOOLS/motor-comun.sh"

card=$(disc_nou exfat CARD 256M)
drive=$(disc_nou ext4 DEST 512M)
for i in 1 2 3; do
    fisier "$card/DCIM/100TEST/IMG_000$i.JPG" 100000
done
configureaza "$drive" Import AUTO_EJECT 0

# A find first in PATH: the card's listing (the only call with -printf)
# waits, up to 30 s, for the status file to change under it.
unelte=$(mktemp -d)
trap 'rm -rf "$unelte"; discuri_curata' EXIT
export STARE_TEST=$D/import.stare SEMN_TEST=$unelte/rescris
cat >"$unelte/find" <<'GATA'
#!/bin/bash
case " $* " in
*" -printf "*)
    inainte=$(stat -c %.9Y "$STARE_TEST")
    for ((i = 0; i < 1200; i++)); do
        sleep 0.1
        if [ "$(stat -c %.9Y "$STARE_TEST")" != "$inainte" ]; then
            grep -qx 'state=running' "$STARE_TEST" && printf '%s' "$i" >"$SEMN_TEST"
            break
        fi
    done
    ;;
esac
exec /usr/bin/find "$@"
GATA
chmod +x "$unelte/find"

PATH=$unelte:$PATH motor --card "$card"
[ "$RC" = 0 ] || esec "engine exit $RC"
[ -s "$SEMN_TEST" ] || esec "status not rewritten while the card was listed"
echo "rewritten $(awk -v d="$(cat "$SEMN_TEST")" 'BEGIN { printf "%.1f", d / 10 }') s into the listing"
[ "$(cheie state)" = finished ] && [ "$(cheie done)" = 3 ] || esec "run did not finish whole"
[[ $(cheie final) == gata* ]] || esec "final $(cheie final)"
