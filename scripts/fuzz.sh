#!/usr/bin/env bash
# Builds the libFuzzer targets alone (the fuzz preset's target storekeeper_fuzzers: the targets and
# the game library they link, no tests, no program) and runs each for STOREKEEPER_FUZZ_SECONDS
# (default 30) from its kept corpus in fuzz/corpus/<target>, two at a time. Fails on any finding:
# the input that found it is left in build/fuzz/findings/. New interesting inputs land in
# build/fuzz/new-corpus/<target>; copy those worth keeping into fuzz/corpus/<target>, where the
# ordinary test run replays them (FuzzCorpus.<target>).
# Usage: scripts/fuzz.sh; `.ci/run` calls it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${STOREKEEPER_FUZZ_SECONDS:-30}"
jobs="${STOREKEEPER_FUZZ_JOBS:-2}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${STOREKEEPER_JOBS:-$(nproc)}" --target storekeeper_fuzzers
findings=build/fuzz/findings
mkdir -p "$findings"
run_one() {
  local name="$1" seconds="$2" findings="$3"
  local fresh="build/fuzz/new-corpus/$name"
  mkdir -p "$fresh"
  if "build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "$fresh" "fuzz/corpus/$name" >"build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name ran ${seconds}s: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$name.log" | grep -o '[0-9]*$') inputs, no finding"
  else
    echo "fuzz: $name FOUND A FAULT (input in $findings/, log build/fuzz/$name.log):"
    tail -n 40 "build/fuzz/$name.log"
    return 1
  fi
}
export -f run_one
targets=()
for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$findings"
