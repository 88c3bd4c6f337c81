#!/bin/bash
# Runs the panel window's X test three times on one private X server: bare,
# under openbox, and under openbox with xcompmgr compositing. Every server and
# program it starts is stopped by its PID, also on failure.
set -euo pipefail

. "$DRAVONA_TOOLS/x_privat.sh"
x_porneste

echo "== no window manager"
"$TST_FEREASTRA_X"

x_manager
echo "== openbox"
FEREASTRA_X_MANAGER=openbox "$TST_FEREASTRA_X"

x_compozitor
echo "== openbox and xcompmgr"
FEREASTRA_X_MANAGER=openbox FEREASTRA_X_COMPOZITOR=1 "$TST_FEREASTRA_X"
