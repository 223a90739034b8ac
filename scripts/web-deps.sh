#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, Bullet, Recast/Detour, SQLite) with Emscripten from
# Debian 12's source packages, as static libraries, into a cache folder outside the work tree:
#   ${STOREKEEPER_WEB_CACHE:-~/.cache/storekeeper-web}/<libraries' versions and toolchain>/
# A second run finds the folder complete and only prints its path (the last line of the output).
# Installs what is missing first: Debian's emscripten, dpkg-dev and a deb-src entry for the archive.
# Emscripten's own ports are never used: they download.
set -euo pipefail

# Pinned to what Debian 12 ships.
sdl2_version=2.26.5+dfsg-1
bullet_version=3.24+dfsg-2
recast_version=1.5.1+git20210215.e75adf8-1
sqlite_version=3.40.1-2+deb12u2

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
apt_get() { "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

# Debian's emscripten finds its JavaScript helpers (node-acorn) only through Debian's node folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# The header-only libraries and fonts come from the desktop build's packages; besides them, Debian's
# Emscripten, the tools that unpack and prepare the source packages, and Chromium for the browser
# tests; npm only where the machine's Node.js brought none.
web_packages=(emscripten dpkg-dev tcl python3 chromium)
command -v npm >/dev/null || web_packages+=(npm)
"$(dirname "$0")/deps.sh" "${web_packages[@]}" >&2

emcc_version="$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')"
[ -n "$emcc_version" ] || { echo "web-deps: cannot read emcc's version" >&2; exit 1; }
key="sdl2-${sdl2_version}_bullet-${bullet_version}_recast-${recast_version}_sqlite-${sqlite_version}_emcc-${emcc_version}"
key="${key//+/-}"
cache="${STOREKEEPER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/storekeeper-web}"
prefix="$cache/$key"
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

# Source packages come from the same archive as the binary ones: add a deb-src entry once.
if ! apt-get source --print-uris "libsdl2=$sdl2_version" >/dev/null 2>&1; then
  echo "Adding a deb-src entry for Debian 12" >&2
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/storekeeper-web-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt_get update -qq
fi

rm -rf "$prefix"
work="$prefix.work"
rm -rf "$work"
mkdir -p "$work" "$prefix"
jobs="${STOREKEEPER_WEB_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}"
cd "$work"
for p in "libsdl2=$sdl2_version" "bullet=$bullet_version" "recastnavigation=$recast_version" "sqlite3=$sqlite_version"; do
  apt-get source -qq "$p" >&2
done

emcmake_build() { # source folder, then CMake options
  local src="$1"
  shift
  emcmake cmake -S "$src" -B "$src/web-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$src/web-build" -j "$jobs" >&2
  cmake --install "$src/web-build" >&2
}

emcmake_build libsdl2-*/ -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
emcmake_build bullet-*/ -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
emcmake_build recastnavigation-*/ -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF

# SQLite: the amalgamation is made by the source tree's own tools (tclsh) on the host, then compiled
# with the same options as on the desktop where they matter.
(
  cd sqlite3-*/
  mkdir -p host && cd host
  ../configure --quiet >&2
  make -s sqlite3.c sqlite3.h >&2
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  mkdir -p "$prefix/include"
  cp sqlite3.h sqlite3ext.h "$prefix/include/" 2>/dev/null || cp sqlite3.h "$prefix/include/"
)

cd "$prefix"
rm -rf "$work"
printf 'SDL2 %s\nBullet %s\nRecast/Detour %s\nSQLite %s\nEmscripten %s\n' "$sdl2_version" "$bullet_version" \
  "$recast_version" "$sqlite_version" "$emcc_version" >"$prefix/versions.txt"
touch "$prefix/complete"
echo "$prefix"
