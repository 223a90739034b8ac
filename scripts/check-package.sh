#!/usr/bin/env bash
# Builds the Debian package of the game, unpacks it into a scratch root and starts the unpacked
# game from / with a fresh home: it must open the store with every good of its catalog. Also
# checks that `cmake --install` puts the program, the assets, the desktop entry and the icon in
# their FHS places. Usage: scripts/check-package.sh [preset] (default dev).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
build="build/$preset"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j4 --target storekeeper

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

# cmake --install into a staging root
DESTDIR="$scratch/staged" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/bin/storekeeper usr/share/storekeeper/catalog.json usr/share/applications/storekeeper.desktop \
         usr/share/icons/hicolor/scalable/apps/storekeeper.svg; do
  [ -e "$scratch/staged/$f" ] || fail "cmake --install did not put /$f in place"
done

# the package
(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
deb="$(ls "$scratch"/package/*.deb)"
[ "$(dpkg-deb --field "$deb" Package)" = storekeeper ] || fail "$deb is not the storekeeper package"
dpkg-deb -x "$deb" "$scratch/root"

# the unpacked game, started from / with nothing but a fresh home
mkdir -p "$scratch/home"
goods="$(grep -o '"ID"' "$scratch/root/usr/share/storekeeper/catalog.json" | wc -l)"
answers="$(cd / && printf '%s\n' '{"cmd":"get","path":"Store","component":"StoreManger"}' '{"cmd":"quit"}' |
  env -i HOME="$scratch/home" PATH=/usr/bin:/bin "$scratch/root/usr/bin/storekeeper" \
    --headless --drive --scene Store 2>"$scratch/stderr")" || { cat "$scratch/stderr" >&2; fail "the game did not run"; }
# the templates are listed by path, one string each, in "boxTemplates":[...]
templates="$(printf '%s\n' "$answers" | head -1 | sed -n 's/.*"boxTemplates":\[\([^]]*\)\].*/\1/p' |
  grep -o '"[^"]*"' | wc -l)"
[ "$templates" = "$goods" ] || fail "the installed store has $templates box templates, its catalog $goods goods"
[ -f "$scratch/home/.local/share/storekeeper/prefs.sqlite3" ] || fail "no save in the fresh home"
echo "check-package: $(basename "$deb") installs and opens the store with its $goods goods"
