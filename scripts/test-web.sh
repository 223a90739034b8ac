#!/usr/bin/env bash
# Builds the web target and plays it in headless Chromium (Debian's chromium, driven by
# playwright-core from npm): main menu, the working store, an order, a shelf, the open sign, a
# reload. Screenshots go to build/web/screenshots/. STOREKEEPER_WEB_FPS=1 also measures the
# store's frame rate at 1280x720 (a figure, not a test).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh build

# playwright-core, pinned, kept beside the libraries' cache (no browser download: it drives Debian's).
playwright_version=1.66.1
node_dir="${STOREKEEPER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/storekeeper-web}/node-playwright-$playwright_version"
if [ ! -f "$node_dir/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$node_dir"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$node_dir" --no-audit --no-fund --silent \
    "playwright-core@$playwright_version"
fi

port="${STOREKEEPER_WEB_TEST_PORT:-8091}"
python3 web/serve.py build/web "$port" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request,sys; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done
mkdir -p build/web/screenshots
export PLAYWRIGHT="$node_dir/node_modules/playwright-core"
node web/test/play.js "http://127.0.0.1:$port/" build/web/screenshots
if [ "${STOREKEEPER_WEB_FPS:-0}" = 1 ]; then
  node web/test/framerate.js "http://127.0.0.1:$port/"
fi
