#!/bin/bash
# A private X server with a window manager, for stacking; both are stopped by
# their PIDs, also on failure.
set -euo pipefail

. "$DRAVONA_TOOLS/x_privat.sh"
x_porneste
x_manager

"$TST_OGLINZI"
