#!/usr/bin/env bash
# Lets the autoplay bot run the store for a hundred days headless and checks the books to the cent
# and a flat object count every day, then sixty days from a fresh start with the staff it hires
# (wages paid every day after hiring). Not part of the default test run (about three minutes);
# `.ci/run` calls it. Usage: scripts/soak.sh [preset] (default dev).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j4 --target storekeeper_tests
"build/$preset/storekeeper_tests" --gtest_also_run_disabled_tests --gtest_filter='Autoplay.DISABLED_*'
