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
