#!/usr/bin/env bash
# Runs each engine benchmark against its raw-library reference in turn (engine, raw, engine, raw,
# ...) and prints, over the repetitions, the minimum and median of both sides and of the ratio
# engine / raw taken pair by pair, so a drift in the machine's speed hits both sides alike.
#
#   scripts/bench-vs-raw.sh [-n REPS] [-b BUILD_DIR] [--render] [--store] [--autoplay] [--callgrind]
#                           [--only PATTERN]
#
# Times are CPU microseconds per iteration (Google Benchmark's cpu_time). --render also pairs
# `storekeeper --bench-render` with bench/raw_gl_boxes (frames per second, under xvfb-run when no
# display is set; the ratio is then engine fps / raw fps, higher is better). Engine-only cases
# (no raw side) print their own minimum and median. --store adds the store's frame time at low and
# high quality (`storekeeper --bench-render --scene Store`, milliseconds a frame, wall time and the
# processor time of all the renderer's threads, no raw side). "Customers, 128 / 8" is the cost of a
# frame with 128 customers over one with 8, both from the same run. --autoplay pairs the day
# `storekeeper --headless --autoplay --days 1` plays (its own wallSeconds) with the same day in
# bench/autoplay_bench. --callgrind adds the crowd pairs as instructions a frame under valgrind's
# callgrind (the benches' fixed-length cases, the frames alone), which machine noise does not move.
set -euo pipefail

reps=7
build=build/dev
render=0
store=0
autoplay=0
callgrind=0
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    -n) reps="$2"; shift 2 ;;
    -b) build="$2"; shift 2 ;;
    --render) render=1; shift ;;
    --store) store=1; shift ;;
    --autoplay) autoplay=1; shift ;;
    --callgrind) callgrind=1; shift ;;
    --only) only="$2"; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) echo "bench-vs-raw: unknown argument $1" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."

# cpu_time of one case in microseconds, from one run of its benchmark binary.
time_of() {
  local binary="$1" case="$2"
  "$build/$binary" --benchmark_filter="^${case}\$" --benchmark_min_time=0.3 --benchmark_format=csv 2>/dev/null |
    awk -F, -v want="\"$case\"" '$1 == want || $1 == substr(want, 2, length(want) - 2) {
      t = $4; u = $5; gsub(/"/, "", u)
      if (u == "ns") t /= 1000; else if (u == "ms") t *= 1000; else if (u == "s") t *= 1000000
      printf "%.3f\n", t; exit }'
}

# cpu_time of two cases of one benchmark binary from the same run, in microseconds: "first second".
times_of_two() {
  local binary="$1" first="$2" second="$3"
  "$build/$binary" --benchmark_filter="^(${first}|${second})\$" --benchmark_min_time=0.3 --benchmark_format=csv 2>/dev/null |
    awk -F, -v a="\"$first\"" -v b="\"$second\"" '
      function us(t, u) { gsub(/"/, "", u); if (u == "ns") return t / 1000; if (u == "ms") return t * 1000; if (u == "s") return t * 1000000; return t }
      $1 == a { x = us($4, $5) } $1 == b { y = us($4, $5) } END { printf "%.3f %.3f\n", x, y }'
}

# Instructions a frame of a fixed-length case under callgrind, the frames alone: the bench runs
# each frame through one out-of-line function, `frame`, and only its calls are counted.
instructions_of() {
  local binary="$1" case="$2" frame="$3" out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="*${frame}*" \
    "$build/$binary" --benchmark_filter="^${case}/" >/dev/null 2>&1
  awk -v frame="$frame" '
    /^(summary|totals):/ { total = $2 }
    /^c?fn=\([0-9]+\)/ { id = $1; sub(/^c?fn=/, "", id); if (index($0, frame)) want[id] = 1; next_is_call = 0 }
    /^cfn=\([0-9]+\)/ { id = $1; sub(/^cfn=/, "", id); pending = (id in want) }
    /^calls=/ && pending { split($1, c, "="); calls += c[2]; pending = 0 }
    END { if (calls > 0) printf "%.0f\n", total / calls }' "$out"
  rm -f "$out"
}

fps_of() {
  local out
  if [ -n "${DISPLAY:-}" ]; then out=$("$@" 2>/dev/null); else out=$(xvfb-run -a -s "-screen 0 1280x720x24" "$@" 2>/dev/null); fi
  echo "$out" | sed -n 's/.*: \([0-9.]*\) frames per second.*/\1/p' | tail -1
}

# min and median of the numbers on standard input
stats() { sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%10.2f %10.2f", v[1], m }'; }

printf '%-34s %21s %21s %21s\n' "workload" "engine min / median" "raw min / median" "ratio min / median"
pair() {
  local label="$1" engine_bin="$2" engine_case="$3" raw_bin="$4" raw_case="$5"
  [ -n "$only" ] && [[ "$label" != *$only* ]] && return 0
  local e=() r=() q=()
  for ((i = 0; i < reps; i++)); do
    local a b
    a=$(time_of "$engine_bin" "$engine_case")
    b=$(time_of "$raw_bin" "$raw_case")
    e+=("$a"); r+=("$b"); q+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
  done
  printf '%-34s %21s %21s %21s\n' "$label (us)" "$(printf '%s\n' "${e[@]}" | stats)" \
    "$(printf '%s\n' "${r[@]}" | stats)" "$(printf '%s\n' "${q[@]}" | stats)"
}
alone() {
  local label="$1" binary="$2" case="$3"
  [ -n "$only" ] && [[ "$label" != *$only* ]] && return 0
  local e=()
  for ((i = 0; i < reps; i++)); do e+=("$(time_of "$binary" "$case")"); done
  printf '%-34s %21s %21s %21s\n' "$label (us)" "$(printf '%s\n' "${e[@]}" | stats)" "-" "-"
}

pair "Bullet, 200 boxes asleep" physics_bench restingBoxesAsleep raw_physics_bench restingBoxesAsleep
pair "Bullet, 200 boxes awake" physics_bench restingBoxesAwake raw_physics_bench restingBoxesAwake
pair "One raycast across the boxes" physics_bench rayAcrossTheBoxes raw_physics_bench rayAcrossTheBoxes
pair "Crowd, 8 agents" nav_bench crowdFrame/8 raw_nav_bench crowdFrame/8
pair "Crowd, 64 agents" nav_bench crowdFrame/64 raw_nav_bench crowdFrame/64
alone "Store frame headless" store_bench storeFrame
alone "Store day frame, 8 customers billed" store_bench storeDayFrame
alone "10,000 idle components" core_bench frameWithIdleComponents
alone "10,000 mixed components" core_bench frameWithMixedComponents
alone "10,000 components without hooks" core_bench frameWithHooklessComponents
alone "Render prep, 2,000 boxes (null GL)" render_bench RenderFrame2000Boxes

if [ -z "$only" ] || [[ "Customers, 128 / 8" == *$only* ]]; then
  e8=() e128=() q=()
  for ((i = 0; i < reps; i++)); do
    read -r a b < <(times_of_two customers_bench customersShopping/customers:8 customersShopping/customers:128)
    e8+=("$a"); e128+=("$b"); q+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", b / a }')")
  done
  printf '%-34s %21s %21s %21s\n' "Customers, 128 / 8 (us)" "$(printf '%s\n' "${e128[@]}" | stats)" \
    "$(printf '%s\n' "${e8[@]}" | stats)" "$(printf '%s\n' "${q[@]}" | stats)"
fi

if [ "$callgrind" = 1 ]; then
  for agents in 8 64; do
    label="Crowd, $agents agents (instructions)"
    [ -n "$only" ] && [[ "$label" != *$only* ]] && continue
    a=$(instructions_of nav_bench "crowdFrameFor600Frames/$agents" oneCrowdFrame)
    b=$(instructions_of raw_nav_bench "crowdFrameFor600Frames/$agents" oneCrowdFrame)
    printf '%-34s %21s %21s %21s\n' "$label" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')"
  done
  label="Store day frame (instructions)"
  if [ -z "$only" ] || [[ "$label" == *$only* ]]; then
    printf '%-34s %21s %21s %21s\n' "$label" "$(instructions_of store_bench storeDayFrameFor3000Frames oneStoreDayFrame)" "-" "-"
  fi
fi

if [ "$autoplay" = 1 ]; then
  e=() r=() q=()
  scratch=$(mktemp -d)
  for ((i = 0; i < reps; i++)); do
    rm -rf "$scratch/data"
    a=$("$build/storekeeper" --headless --autoplay --days 1 --data-dir "$scratch/data" 2>/dev/null |
      sed -n 's/.*"wallSeconds":\([0-9.e+-]*\).*/\1/p' | awk '{ printf "%.1f", $1 * 1000 }')
    b=$("$build/autoplay_bench" --benchmark_filter='asTheCommand:1' --benchmark_format=csv 2>/dev/null |
      awk -F, '/oneStoreDay/ { printf "%.1f", $3 }')
    e+=("$a"); r+=("$b"); q+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
  done
  rm -rf "$scratch"
  printf '%-34s %21s %21s %21s\n' "Autoplay day, command / bench (ms)" "$(printf '%s\n' "${e[@]}" | stats)" \
    "$(printf '%s\n' "${r[@]}" | stats)" "$(printf '%s\n' "${q[@]}" | stats)"
fi

if [ "$render" = 1 ]; then
  e=() r=() q=()
  for ((i = 0; i < reps; i++)); do
    a=$(fps_of "$build/storekeeper" --bench-render)
    b=$(fps_of "$build/raw_gl_boxes")
    e+=("$a"); r+=("$b"); q+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
  done
  printf '%-34s %21s %21s %21s\n' "2,000 boxes, 1280x720 (fps)" "$(printf '%s\n' "${e[@]}" | stats)" \
    "$(printf '%s\n' "${r[@]}" | stats)" "$(printf '%s\n' "${q[@]}" | stats)"
fi

if [ "$store" = 1 ]; then
  lo=() hi=() lop=() hip=()
  for ((i = 0; i < reps; i++)); do
    if [ -n "${DISPLAY:-}" ]; then out=$("$build/storekeeper" --bench-render --scene Store 2>/dev/null)
    else out=$(xvfb-run -a -s "-screen 0 1280x720x24" "$build/storekeeper" --bench-render --scene Store 2>/dev/null); fi
    hi+=("$(echo "$out" | sed -n 's/.* high \([0-9.]*\) ms a frame.*/\1/p')")
    lo+=("$(echo "$out" | sed -n 's/.* low \([0-9.]*\) ms a frame.*/\1/p')")
    hip+=("$(echo "$out" | sed -n 's/.* high [^;]*, \([0-9.]*\) ms of processor time.*/\1/p')")
    lop+=("$(echo "$out" | sed -n 's/.* low .*, \([0-9.]*\) ms of processor time.*/\1/p')")
  done
  printf '%-34s %21s %21s %21s\n' "Store, 1280x720, low (ms)" "$(printf '%s\n' "${lo[@]}" | stats)" "-" "-"
  printf '%-34s %21s %21s %21s\n' "Store, 1280x720, high (ms)" "$(printf '%s\n' "${hi[@]}" | stats)" "-" "-"
  printf '%-34s %21s %21s %21s\n' "Store, low, processor (ms)" "$(printf '%s\n' "${lop[@]}" | stats)" "-" "-"
  printf '%-34s %21s %21s %21s\n' "Store, high, processor (ms)" "$(printf '%s\n' "${hip[@]}" | stats)" "-" "-"
fi
