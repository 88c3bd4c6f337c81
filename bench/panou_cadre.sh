#!/bin/bash
# Runs bench_panou_cadre on a private Xvfb with a fresh HOME.
#   bash bench/panou_cadre.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
dosar=$(mktemp -d)
. "$(dirname "${BASH_SOURCE[0]}")/../tests/tools/x_privat.sh"
trap 'x_opreste; rm -rf "$dosar"' EXIT
x_porneste
mkdir -p "$dosar/home"
HOME="$dosar/home" "$build/bin/bench_panou_cadre"
