#!/bin/bash
# An install under a prefix with a space, "$" and "%" in it: the desktop
# entry names the installed executable, quoted so desktop files read it back,
# and passes the validator; the hicolor icons and the 1024 px icon are there.
set -euo pipefail
build=$(dirname "$(dirname "$DRAVONA_EXE")")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
prefix="$dir/Foto \$ 100%"
cmake --install "$build" --prefix "$prefix" >/dev/null

intrare="$prefix/share/applications/ro.volantiro.dravona.desktop"
desktop-file-validate "$intrare"
asteptat="Exec=\"$dir/Foto \\\\\$ 100%%/bin/dravona\""
grep -qxF -- "$asteptat" "$intrare" || {
    echo "Exec line: $(grep ^Exec= "$intrare"), expected: $asteptat" >&2
    exit 1
}
grep -qxF -- "Icon=ro.volantiro.dravona" "$intrare"
[ -x "$prefix/bin/dravona" ]
for n in 16 32 48 64 128 256 512; do
    [ -s "$prefix/share/icons/hicolor/${n}x${n}/apps/ro.volantiro.dravona.png" ] || {
        echo "missing ${n}x${n} icon" >&2
        exit 1
    }
done
[ -s "$prefix/share/dravona/AppIcon.png" ]
echo "ok: $intrare"
