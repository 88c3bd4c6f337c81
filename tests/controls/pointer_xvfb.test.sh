#!/bin/bash
# Starts a private X server on a display it picks itself, runs the real-pointer
# test against it and stops the server by its PID, also on failure.
set -euo pipefail

. "$DRAVONA_TOOLS/x_privat.sh"
x_porneste
"$TST_POINTER"
