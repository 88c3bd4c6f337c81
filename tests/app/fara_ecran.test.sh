#!/bin/bash
# Started outside a graphical session the program says so in one line and
# ends with the usage code, while the command-line modes, which the import
# engine calls, work as ever.
set -euo pipefail
esec() { echo "FAIL: $*" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fara() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

# No display at all, and a display named that does not answer.
for ecran in "" ":93817"; do
    set +e
    if [ -z "$ecran" ]; then
        fara "$DRAVONA_EXE" >"$dir/out" 2>"$dir/err"
    else
        fara DISPLAY="$ecran" "$DRAVONA_EXE" >"$dir/out" 2>"$dir/err"
    fi
    cod=$?
    set -e
    [ "$cod" -eq 2 ] || esec "display '$ecran': exit $cod, stderr: $(cat "$dir/err")"
    [ "$(wc -l <"$dir/err")" -eq 1 ] || esec "display '$ecran': not one line: $(cat "$dir/err")"
    grep -q 'sesiune grafică' "$dir/err" || esec "display '$ecran': $(cat "$dir/err")"
    [ ! -s "$dir/out" ] || esec "display '$ecran': wrote to stdout"
done

# The verification mode.
printf 'o poza\n' >"$dir/a"
cp "$dir/a" "$dir/b"
printf '%s\t%s\n' "$dir/a" "$dir/b" >"$dir/lista"
out=$(fara "$DRAVONA_EXE" --verifica "$dir/lista") || esec "--verifica failed without a display"
[ "$out" = "OK	7" ] || esec "--verifica: '$out'"

# The creation-date mode: a number is accepted and nothing set (1), anything
# else is a usage error (2).
set +e
fara "$DRAVONA_EXE" --data-creare "$dir/a" 1700000000 2>/dev/null
c1=$?
fara "$DRAVONA_EXE" --data-creare "$dir/a" azi 2>/dev/null
c2=$?
set -e
[ "$c1" -eq 1 ] || esec "--data-creare with seconds: exit $c1"
[ "$c2" -eq 2 ] || esec "--data-creare with a word: exit $c2"
echo ok
