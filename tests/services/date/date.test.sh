#!/bin/bash
# The data directory as another process sees it: a first run through the real
# program code, XDG_DATA_HOME, and the engine path outside an install.
set -euo pipefail
sonda=$DRAVONA_TOOLS_BIN/dravona-sonda
fixtura=$DRAVONA_SRC/tests/fixtures/config-implicit.conf
tmp=$(mktemp -d /tmp/dravona-date.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
esec() { echo "ESEC: $*" >&2; exit 1; }

# First run in an empty HOME: the 125-byte default, a 0700 folder, nothing else.
"$sonda" pregateste
date=$HOME/.local/share/Dravona
cmp "$date/config.conf" "$fixtura" || esec "configurarea implicita difera"
[ "$(stat -c %a "$date")" = 700 ] || esec "dosarul de date nu e 0700"
[ "$(cd "$HOME" && find . -mindepth 1 | sort | tr '\n' ' ')" = \
  "./.local ./.local/share ./.local/share/Dravona ./.local/share/Dravona/config.conf " ] \
    || esec "prima pornire a lasat alte fisiere: $(cd "$HOME" && find .)"
# The engine reads it as shell source.
( unset DEST_DRIVE DEST_FOLDER AUTO_EJECT; source "$date/config.conf"
  [ -z "$DEST_DRIVE" ] && [ -z "$DEST_FOLDER" ] && [ "$AUTO_EJECT" = 1 ] ) || esec "sursa implicita"

# XDG_DATA_HOME moves the data directory; a relative one is ignored, as the
# base directory rules say.
[ "$(XDG_DATA_HOME=$tmp/xdg "$sonda" cale DATE)" = "$tmp/xdg/Dravona" ] || esec "XDG_DATA_HOME"
[ "$(XDG_DATA_HOME=$tmp/xdg "$sonda" cale CONF)" = "$tmp/xdg/Dravona/config.conf" ] || esec "CONF sub XDG"
[ "$(cd "$tmp" && XDG_DATA_HOME=rel "$sonda" cale DATE)" = "$HOME/.local/share/Dravona" ] || esec "XDG relativ"
[ "$(XDG_DATA_HOME= "$sonda" cale DATE)" = "$HOME/.local/share/Dravona" ] || esec "XDG gol"
XDG_DATA_HOME=$tmp/xdg "$sonda" pregateste
cmp "$tmp/xdg/Dravona/config.conf" "$fixtura" || esec "prima pornire sub XDG"
[ "$(stat -c %a "$tmp/xdg")" = 700 ] || esec "parintele creat nu e 0700"

# The engine script comes from share/dravona beside the program...
[ "$("$sonda" cale SCRIPT)" = "$DRAVONA_SHARE/card-import.sh" ] || esec "SCRIPT instalat"
# ...and, in a prefix without it, is the legacy path whether or not it exists.
mkdir -p "$tmp/prefix/bin" "$tmp/prefix/share/dravona"
cp "$sonda" "$tmp/prefix/bin/"
[ "$("$tmp/prefix/bin/dravona-sonda" cale SCRIPT)" = "$HOME/.claude/scripts/card-import.sh" ] || esec "SCRIPT vechi"
mkdir -p "$HOME/.claude/scripts" && : >"$HOME/.claude/scripts/card-import.sh"
[ "$("$tmp/prefix/bin/dravona-sonda" cale SCRIPT)" = "$HOME/.claude/scripts/card-import.sh" ] || esec "SCRIPT vechi existent"
echo OK
