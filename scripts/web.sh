#!/usr/bin/env bash
# The game in a browser: installs what is missing, builds the web target (build/web) and serves it
# on http://127.0.0.1:8080/ until stopped (Ctrl-C). `scripts/web.sh build` only builds.
# The web build's libraries are built once into ~/.cache/storekeeper-web (scripts/web-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
deps="$(scripts/web-deps.sh | tail -1)"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs="${STOREKEEPER_WEB_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}"
emcmake cmake -S web -B build/web -DCMAKE_BUILD_TYPE=Release -DSTOREKEEPER_WEB_DEPS="$deps" >/dev/null
cmake --build build/web -j "$jobs"
[ "${1:-serve}" = build ] && exit 0
port="${STOREKEEPER_WEB_PORT:-8080}"
echo "Storekeeper: http://127.0.0.1:$port/"
exec python3 web/serve.py build/web "$port"
