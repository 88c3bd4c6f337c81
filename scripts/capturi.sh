#!/bin/bash
# The README's pictures: builds, then runs the photographer's story on the
# installed program under Xvfb (tests/app/program_xvfb.test.sh) and keeps its
# screenshots in docs/capturi/. As root (the story mounts disk images):
#
#   bash scripts/capturi.sh [BUILD_DIR]
set -euo pipefail
radacina=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$radacina/build}" 2>/dev/null && pwd || echo "$radacina/build")
[ "$(id -u)" = 0 ] || { echo "run as root: the story mounts card and drive images" >&2; exit 1; }
[ -f "$build/build.ninja" ] || cmake -S "$radacina" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j4 --target dravona loc-clic captura-ecran
tinta=$radacina/docs/capturi
nou=$(mktemp -d)
trap 'rm -rf "$nou"' EXIT
CAPTURI=$nou DRAVONA_EXE=$build/bin/dravona DRAVONA_TOOLS=$radacina/tests/tools DRAVONA_TOOLS_BIN=$build/bin \
    LOC_CLIC=$build/tests-bin/loc-clic CAPTURA_ECRAN=$build/tests-bin/captura-ecran \
    bash "$radacina/tests/app/program_xvfb.test.sh"
mkdir -p "$tinta"
rm -f "$tinta"/*.png
cp "$nou"/[0-9]*.png "$tinta/"
ls "$tinta"
