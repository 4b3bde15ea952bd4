#!/usr/bin/env bash
# Builds the Debian package from this build, checks its metadata, unpacks it
# into a scratch directory with dpkg-deb -x, checks that it holds the script
# format where the manual pages say, and runs both programs from there,
# without a display, on a small mod. Then lintian, when installed, must find
# no error in it.
# Usage: package_test.sh <build directory>
set -euo pipefail
build=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(echo "$scratch"/out/vantor_*.deb)
[[ -f $deb ]] || fail "no package in $scratch/out"

[[ $(dpkg-deb -f "$deb" Package) == vantor ]] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for runtime in libwxbase3.2 libwxgtk3.2 libxml2; do
  [[ $depends == *"$runtime"* ]] || fail "Depends does not name $runtime"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/vantor usr/bin/vantor-check usr/share/man/man1/vantor.1.gz \
  usr/share/man/man1/vantor-check.1.gz usr/share/doc/vantor/copyright usr/share/doc/vantor/script-format.md usr/share/doc/vantor/session-record.md; do
  [[ -e $root/$file ]] || fail "the package lacks $file"
done
# Every language's catalog, where the launcher looks for it.
for catalog in "$source"/po/*.po; do
  language=$(basename "$catalog" .po)
  [[ -e $root/usr/share/locale/$language/LC_MESSAGES/vantor.mo ]] || fail "the package lacks the $language catalog"
done
cmp "$source/docs/script-format.md" "$root/usr/share/doc/vantor/script-format.md" ||
  fail "usr/share/doc/vantor/script-format.md is not docs/script-format.md"
# Every documentation file a manual page sends the player to is in the package.
for page in vantor vantor-check; do
  named=$(zcat "$root/usr/share/man/man1/$page.1.gz" | sed 's/\\-/-/g; s/\\%//g' |
    grep -o '/usr/share/doc/vantor/[A-Za-z0-9._-]*[A-Za-z0-9]' | sort -u || true)
  [[ $named == *"/usr/share/doc/vantor/script-format.md"* ]] || fail "man $page does not name the script format"
  for path in $named; do
    [[ -f $root$path ]] || fail "man $page names $path, which the package lacks"
  done
done

# A mod that puts the game's textures aside and copies its own in their place.
play=$scratch/play
mkdir -p "$play/game/data" "$play/mod"
echo "the game's textures" >"$play/game/data/textures.txt"
echo "the mod's textures" >"$play/mod/textures.txt"
printf '#!/bin/sh\ncat "$(dirname "$0")/data/textures.txt" >"$SEEN"\n' >"$play/game/play.sh"
chmod +x "$play/game/play.sh"
cat >"$play/mod.xml" <<'XML'
<launcherscript>
  <gamedir>game</gamedir><moddir>mod</moddir>
  <modes><defaultmode>play.sh</defaultmode></modes>
  <files>
    <file method="move"><src dir="game">data\textures.txt</src><dest dir="mod">textures.original.txt</dest></file>
    <file method="copy"><src dir="mod">textures.txt</src><dest dir="game">data\textures.txt</dest></file>
  </files>
</launcherscript>
XML
tree() { (cd "$play" && find game mod -type f -exec sha256sum {} + | sort); }
before=$(tree)
headless=(env -u DISPLAY -u WAYLAND_DISPLAY)

cd "$play"
"${headless[@]}" "$root/usr/bin/vantor-check" -f mod.xml >"$scratch/check.out" || { cat "$scratch/check.out"; fail "vantor-check"; }
grep -q "^Ready" "$scratch/check.out" || fail "vantor-check did not find the script ready"
"${headless[@]}" SEEN="$scratch/seen" "$root/usr/bin/vantor" -f mod.xml || fail "vantor exited with $?"
[[ $(cat "$scratch/seen") == "the mod's textures" ]] || fail "the game did not see the mod's textures"
[[ $(tree) == "$before" ]] || fail "the game and mod directories changed"

if command -v lintian >/dev/null; then
  lintian --allow-root --fail-on error "$deb" || fail "lintian found errors"
fi
echo "package ok: $(basename "$deb")"
