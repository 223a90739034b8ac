#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# STOREKEEPER_PRESET=asan runs it under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${STOREKEEPER_PRESET:-dev}"
scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
