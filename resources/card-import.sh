#!/bin/bash
# Import engine: copies a camera card onto the destination drive.
echo "card-import: not available yet" >&2
exit 1
