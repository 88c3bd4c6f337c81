#!/bin/bash
# Runs the drawn controls' benchmarks on a private X server that it starts on
# a display of its own and stops by its PID:
#   bash bench/controale.sh build/bin/bench_controale [SECUNDE]
set -euo pipefail
prog=${1:?the bench_controale binary}
secunde=${2:-60}

. "$(dirname "${BASH_SOURCE[0]}")/../tests/tools/x_privat.sh"
x_porneste 1280x1024
"$prog" cadre
"$prog" inel "$secunde"
"$prog" repaus "$secunde"
