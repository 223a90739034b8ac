#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target storekeeper
exec build/release/storekeeper "$@"
