#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need, and any packages named on
# the command line (tools only one check needs). A no-op when all are present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config clang clang-format
  libsdl2-dev libgl-dev libgl1-mesa-dri libbullet-dev librecast-dev libsqlite3-dev
  nlohmann-json3-dev libcli11-dev libglm-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  "$@"
)
# `scripts/deps.sh web`: also what the browser build and its tests need (scripts/web.sh,
# scripts/test-web.sh): Debian's Emscripten, the tools that unpack and prepare the libraries'
# source packages, and Chromium; npm only where no npm came with the machine's Node.js.
if [ "${1:-}" = web ]; then
  packages+=(emscripten dpkg-dev tcl python3 chromium)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
