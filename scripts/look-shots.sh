#!/usr/bin/env bash
# Takes the pictures the game's look is judged by, at 1280x720 in a window under Xvfb, at low and
# at high quality: the dealer, the street, parked cars, the player's car, a shelf of each kind of
# goods at arm's length, customers walking, reaching and paying at the counter, and in the first
# level the truck (standing and tipping), the foreman, a walker and the lake.
# Usage: scripts/look-shots.sh [OUTPUT_DIR] (default: look-shots/)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/look-shots}"
game="${STOREKEEPER_BIN:-$here/build/dev/storekeeper}"
if [[ ! -x "$game" ]]; then
    echo "look-shots: no game at $game (build the dev preset, or set STOREKEEPER_BIN)" >&2
    exit 2
fi
mkdir -p "$out"
for quality in low high; do
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --width 1280 --height 720 --quality "$quality" \
        --look-shots "$out" 2>&1 | grep -E "^look-shots|look-shots:" || true
done
# Eight customers walking the aisle, as the frame-cost bench draws them.
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --width 1280 --height 720 --bench-render --scene Store \
    --customers 8 --screenshot "$out/aisle.png" | grep -E "^bench-render" || true
ls "$out"
