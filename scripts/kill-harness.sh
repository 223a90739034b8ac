#!/usr/bin/env bash
# Kills the program (SIGKILL) at random moments, some in the middle of a long step, and checks each
# restart: a hundred times while the store is played through the automation protocol (the money
# spent and the goods received agree), a hundred times more while a cashier and a stocker work it,
# and sixty times while the autoplay bot runs the store (the restarted game shows exactly the
# balance, shelves, prices, deliveries and day the file holds, and the goods bought over every day
# are on the shelves, in boxes, pending or sold).
# Not part of the default test run; `.ci/run` calls it.
# Usage: scripts/kill-harness.sh [preset] (default dev); STOREKEEPER_KILL_RUNS=N for another count.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j4 --target storekeeper_tests
"build/$preset/storekeeper_tests" --gtest_also_run_disabled_tests --gtest_filter='KillHarness.*:AutoplayKills.*'
