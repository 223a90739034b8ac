#!/usr/bin/env bash
# Builds the Debian package of the game from an existing build (no build of its own beyond the
# program) and checks it as a Debian user would: lintian finds no error and no warning (besides
# those packaging/lintian-overrides explains, each under a comment giving its reason), the desktop
# entry and the AppStream entry are valid, the program is stripped with its debug symbols kept
# apart, the manual page reads cleanly, `--version` prints the package's version, the installed
# size stays under 30 MB, and the unpacked game, started from / with a fresh home, opens the store
# with every good of its catalog. Also checks that `cmake --install` puts the files in their FHS
# places. Installs lintian and the validators when they are missing.
# Usage: scripts/check-package.sh [preset] (default dev).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
build="build/$preset"
scripts/deps.sh lintian desktop-file-utils appstream man-db file binutils
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j4 --target storekeeper

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

# cmake --install into a staging root
DESTDIR="$scratch/staged" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/games/storekeeper usr/share/storekeeper/catalog.json usr/share/applications/storekeeper.desktop \
         usr/share/icons/hicolor/scalable/apps/storekeeper.svg usr/share/man/man6/storekeeper.6.gz \
         usr/share/doc/storekeeper/copyright usr/share/doc/storekeeper/changelog.gz; do
  [ -e "$scratch/staged/$f" ] || fail "cmake --install did not put /$f in place"
done
ls "$scratch"/staged/usr/share/metainfo/*.metainfo.xml >/dev/null 2>&1 || fail "cmake --install put no AppStream entry in place"

# the package, and the program's debug symbols beside it
(cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack" 2>&1) || { cat "$scratch/cpack" >&2; fail "cpack failed"; }
deb="$(ls "$scratch"/package/*.deb)"
[ "$(dpkg-deb --field "$deb" Package)" = storekeeper ] || fail "$deb is not the storekeeper package"
version="$(dpkg-deb --field "$deb" Version)"
dpkg-deb -x "$deb" "$scratch/root"
program="$scratch/root/usr/games/storekeeper"
[ -x "$program" ] || fail "the package has no /usr/games/storekeeper"

# lintian: nothing above an info, unless explained in the override file under its reason
overrides=packaging/lintian-overrides
if [ -f "$overrides" ]; then
  awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next } !reason { bad = 1; print "no reason above: " $0 }
       END { exit bad }' "$overrides" >&2 || fail "every override in $overrides needs a comment above it saying why"
  cmp -s "$overrides" "$scratch/root/usr/share/lintian/overrides/storekeeper" || fail "the package does not carry $overrides"
fi
lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$scratch/lintian" 2>&1 ||
  { cat "$scratch/lintian" >&2; fail "lintian finds errors or warnings in $(basename "$deb")"; }

# the copyright file names every library the package depends on (the C and C++ runtime aside)
copyright="$scratch/root/usr/share/doc/storekeeper/copyright"
for dep in $(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ *\([^ ]*\).*/\1/'); do
  case "$dep" in libc6 | libgcc-s1 | libstdc++6) continue ;; esac
  grep -qF "$dep" "$copyright" || fail "the package depends on $dep, which its copyright file does not name"
done

# the desktop entry starts the packaged program; it and the AppStream entry are valid
desktop="$scratch/root/usr/share/applications/storekeeper.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[ "$exec_program" = /usr/games/storekeeper ] && [ -x "$scratch/root$exec_program" ] ||
  fail "the desktop entry starts '$exec_program', not the packaged /usr/games/storekeeper"
appstreamcli validate --no-net "$scratch"/root/usr/share/metainfo/*.metainfo.xml >"$scratch/appstream" ||
  { cat "$scratch/appstream" >&2; fail "the AppStream entry is not valid"; }

# stripped, with the debug symbols (of the same build) kept apart
file "$program" | grep -q ', stripped' || fail "the packaged program is not stripped"
symbols="$scratch/package/storekeeper-$version.debug"
[ -f "$symbols" ] || fail "no debug symbols beside the package ($symbols)"
readelf -S "$symbols" 2>/dev/null | grep -q '\.debug_info' || fail "$symbols holds no debug information"
build_id() { readelf -n "$1" 2>/dev/null | sed -n 's/.*Build ID: //p'; }
[ "$(build_id "$program")" = "$(build_id "$symbols")" ] || fail "the debug symbols are of another build"
readelf -p .gnu_debuglink "$program" 2>/dev/null | grep -q "storekeeper-$version.debug" ||
  fail "the packaged program does not name its debug symbols"

# size, version, changelog and manual page
size_kib="$(dpkg-deb --field "$deb" Installed-Size)"
[ "$size_kib" -lt $((30 * 1024)) ] || fail "the package installs $size_kib KiB, over 30 MB"
printed="$(env -i HOME="$scratch" "$program" --version)"
[ "$printed" = "storekeeper $version" ] || fail "storekeeper --version prints '$printed', the package is $version"
zcat "$scratch/root/usr/share/doc/storekeeper/changelog.gz" | head -1 | grep -qF "storekeeper ($version) " ||
  fail "the changelog's newest entry is not $version"
manual="$scratch/root/usr/share/man/man6/storekeeper.6.gz"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "the manual page has faults: $warnings"
LC_ALL=C.UTF-8 man -l "$manual" 2>/dev/null | grep -q 'storekeeper - a first-person store-keeping game' ||
  fail "the manual page does not render"

# the unpacked game, started from / with nothing but a fresh home
mkdir -p "$scratch/home"
goods="$(grep -o '"ID"' "$scratch/root/usr/share/storekeeper/catalog.json" | wc -l)"
answers="$(cd / && printf '%s\n' '{"cmd":"get","path":"Store","component":"StoreManger"}' '{"cmd":"quit"}' |
  env -i HOME="$scratch/home" PATH=/usr/bin:/bin "$program" \
    --headless --drive --scene Store 2>"$scratch/stderr")" || { cat "$scratch/stderr" >&2; fail "the game did not run"; }
# the templates are listed by path, one string each, in "boxTemplates":[...]
templates="$(printf '%s\n' "$answers" | head -1 | sed -n 's/.*"boxTemplates":\[\([^]]*\)\].*/\1/p' |
  grep -o '"[^"]*"' | wc -l)"
[ "$templates" = "$goods" ] || fail "the installed store has $templates box templates, its catalog $goods goods"
[ -f "$scratch/home/.local/share/storekeeper/prefs.sqlite3" ] || fail "no save in the fresh home"
echo "check-package: $(basename "$deb") is lintian-clean, installs $size_kib KiB and opens the store with its $goods goods"
