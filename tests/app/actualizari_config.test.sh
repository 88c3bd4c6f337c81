#!/bin/bash
# The update build settings: a feed that is not https (or http to loopback),
# one that would break the JSON it is written into, a malformed key or build
# number stop the configure step; a good one lands in info.json with the key.
set -euo pipefail
tmp=$(mktemp -d /tmp/dravona-config.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
esec() { echo "ESEC: $*" >&2; exit 1; }
cheie=vpj06qzkCtSDAm2VbkxBKZur7N7Gm8pqsOMTtzR21ks=

refuzat() {
    local nume=$1; shift
    if cmake -S "$DRAVONA_SRC" -B "$tmp/$nume" -G Ninja -DBUILD_TESTING=OFF "$@" >"$tmp/$nume.log" 2>&1; then
        esec "$nume: configurarea a trecut"
    fi
    grep -q "DRAVONA_" "$tmp/$nume.log" || esec "$nume: alt motiv: $(tail -5 "$tmp/$nume.log")"
}

refuzat http-altundeva -DDRAVONA_FEED=http://192.0.2.1/flux.xml
refuzat http-localhost -DDRAVONA_FEED=http://localhost/flux.xml
refuzat ftp -DDRAVONA_FEED=ftp://dravona.ro/flux.xml
refuzat ghilimele '-DDRAVONA_FEED=https://dravona.ro/a"b'
refuzat backslash '-DDRAVONA_FEED=https://dravona.ro/a\b'
refuzat spatiu '-DDRAVONA_FEED=https://dravona.ro/a b'
refuzat cheie-scurta -DDRAVONA_FEED=https://dravona.ro/f -DDRAVONA_FEED_KEY=abc=
refuzat cheie-nebase64 -DDRAVONA_FEED=https://dravona.ro/f '-DDRAVONA_FEED_KEY=vpj06qzkCtSDAm2VbkxBKZur7N7Gm8pqsOMTtzR21k!='
refuzat build-litere -DDRAVONA_BUILD=4a
refuzat build-zero -DDRAVONA_BUILD=0

cmake -S "$DRAVONA_SRC" -B "$tmp/bun" -G Ninja -DBUILD_TESTING=OFF -DDRAVONA_BUILD=43 \
    -DDRAVONA_FEED=http://127.0.0.1:8080/flux.xml >"$tmp/bun.log" 2>&1 || esec "bun: $(tail -5 "$tmp/bun.log")"
info=$tmp/bun/share/dravona/info.json
python3 - "$info" "$cheie" <<'PY' || esec "info.json: $(cat "$info")"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["CFBundleVersion"] == "43", d
assert d["DravonaFeedURL"] == "http://127.0.0.1:8080/flux.xml", d
assert d["DravonaFeedKey"] == sys.argv[2], d
PY
# Without a feed neither key is written.
cmake -S "$DRAVONA_SRC" -B "$tmp/fara" -G Ninja -DBUILD_TESTING=OFF >"$tmp/fara.log" 2>&1 || esec "fara flux"
! grep -q DravonaFeed "$tmp/fara/share/dravona/info.json" || esec "cheie scrisa fara flux"
echo "configurarea actualizarilor: bine"
