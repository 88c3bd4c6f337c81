#!/bin/bash
# A private X server with openbox, for the gallery's stacking and keyboard;
# both are stopped by their PIDs, also on failure.
set -euo pipefail

. "$DRAVONA_TOOLS/x_privat.sh"
x_porneste
x_manager

"$TST_GALERIE_XVFB"
