#!/bin/bash
# The open panel's Return and Escape from real keys on a private X server,
# bare and under openbox; everything started is stopped by its PID.
set -euo pipefail

. "$DRAVONA_TOOLS/x_privat.sh"
x_porneste

echo "== no window manager"
"$TST_TASTE_XVFB"

x_manager
echo "== openbox"
"$TST_TASTE_XVFB"

x_compozitor
echo "== openbox and xcompmgr"
"$TST_TASTE_XVFB"
