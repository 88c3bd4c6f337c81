#!/bin/bash
# Runs a test with a HOME of its own, removed afterwards, so no test sees
# another's data directory or the developer's.
set -u
h=$(mktemp -d /tmp/dravona-home.XXXXXX)
trap 'rm -rf "$h"' EXIT
export HOME=$h
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
"$@"
