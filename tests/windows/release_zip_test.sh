#!/usr/bin/env bash
# The release zip as a player gets it: built by cpack from this build, it
# holds exactly the expected files in one versioned folder, every program in
# it imports only DLLs that ship with Windows, vantor.exe is stripped, and the
# script format is there with Windows line breaks, named by README.txt.
# With --session, the example is then played from the unpacked zip under Wine:
# the game sees the mod's files and the example is the same afterwards.
# Usage: release_zip_test.sh <build directory> <version> [--session]
set -euo pipefail
build=$1 version=$2 session=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
objdump=x86_64-w64-mingw32-objdump
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G ZIP -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack"; }
name=vantor-$version-win64
zip=$scratch/out/$name.zip
[[ -f $zip ]] || fail "no $name.zip in $(ls "$scratch/out")"

expected="$name/README.txt
$name/example/game/data/textures.txt
$name/example/game/play.exe
$name/example/game/settings.ini
$name/example/game/tools/editor.exe
$name/example/hd-textures.xml
$name/example/mods/HDTextures/data/shaders.txt
$name/example/mods/HDTextures/data/textures.txt
$name/licences/libxml2.txt
$name/licences/mingw-w64.txt
$name/script-format.txt
$name/session-record.txt
$name/vantor-check.exe
$name/vantor.exe"
# The catalogs beside vantor.exe: the launcher's for each language, and the
# toolkit's where Debian has one.
source=$(cd "$here/../.." && pwd)
for catalog in "$source"/po/*.po; do
  language=$(basename "$catalog" .po)
  expected+=$'\n'"$name/locale/$language/LC_MESSAGES/vantor.mo"
  [[ -e /usr/share/locale/$language/LC_MESSAGES/wxstd-3.2.mo ]] &&
    expected+=$'\n'"$name/locale/$language/LC_MESSAGES/wxstd-3.2.mo"
done
expected=$(LC_ALL=C sort <<<"$expected")
listed=$(python3 -c 'import sys, zipfile
for entry in zipfile.ZipFile(sys.argv[1]).namelist():
    if not entry.endswith("/"): print(entry)' "$zip" | LC_ALL=C sort)
[[ $listed == "$expected" ]] || fail "the zip holds:"$'\n'"$listed"$'\n'"instead of:"$'\n'"$expected"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$scratch/unpacked"
top=$scratch/unpacked/$name

# Every DLL here is part of Windows itself; a MinGW runtime, libxml2 or
# wxWidgets DLL would have to be shipped beside the program, and is not.
system_dlls=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll
  oleacc.dll oleaut32.dll rpcrt4.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winmm.dll
  winspool.drv ws2_32.dll "
for program in vantor.exe vantor-check.exe example/game/play.exe example/game/tools/editor.exe; do
  imports=$("$objdump" -p "$top/$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]')
  [[ -n $imports ]] || fail "$program imports nothing: not a Windows program?"
  for dll in $imports; do
    [[ $system_dlls == *[[:space:]]"$dll"[[:space:]]* ]] || fail "$program imports $dll, which Windows does not ship"
  done
done
sections=$("$objdump" -h "$top/vantor.exe")
[[ $sections != *.debug_* ]] || fail "vantor.exe in the zip still carries debug information"
[[ $sections == *.rsrc* ]] || fail "vantor.exe in the zip lost its resources"
# One manifest, the launcher's: themed controls, and paths of any length
# where Windows allows them.
text=$(strings -a "$top/vantor.exe")
[[ $(grep -c 'manifestVersion=' <<<"$text") -eq 1 ]] || fail "vantor.exe does not carry exactly one manifest"
grep -q '<longPathAware [^>]*>true</longPathAware>' <<<"$text" || fail "vantor.exe does not declare long paths"
grep -q 'Microsoft.Windows.Common-Controls' <<<"$text" || fail "vantor.exe does not ask for the common controls"
grep -q "Vantor $version for Windows" "$top/README.txt" || fail "README.txt does not name version $version"
grep -q "^  script-format.txt " "$top/README.txt" || fail "README.txt does not list script-format.txt"
cmp <(sed 's/$/\r/' "$source/docs/script-format.md") "$top/script-format.txt" ||
  fail "script-format.txt is not docs/script-format.md with Windows line breaks"
grep -q "Daniel Veillard" "$top/licences/libxml2.txt" || fail "licences/libxml2.txt lacks libxml2's notice"
grep -q "winpthreads" "$top/licences/mingw-w64.txt" || fail "licences/mingw-w64.txt lacks the runtime's notices"

[[ $session == --session ]] || { echo "the zip holds what it should"; exit 0; }

# The example as README.txt tells a player to try it, from the example folder.
# A prefix of its own without a display: a failure then ends vantor.exe
# instead of leaving its error box open, on the display other tests share.
export WINEPREFIX=$build/wineprefix-release
unset DISPLAY
tree() { (cd "$top/example" && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }
before=$(tree)
status=0
# The game's console is not this one under Wine: it also writes its report
# to the file EXAMPLE_GAME_OUTPUT names (Z: is Wine's drive for /).
(cd "$top/example" && EXAMPLE_GAME_OUTPUT="Z:$scratch/game.txt" "$here/run-under-wine" ../vantor.exe \
  -f hd-textures.xml -p "-fullscreen -level 3" </dev/null >"$scratch/out.txt" 2>&1) || status=$?
report=$(tr -d '\r' <"$scratch/game.txt" 2>/dev/null || true)
for line in "[game] started with 3 option(s): [-fullscreen] [-level] [3]" \
  "[game] textures: HD textures from the mod (4K)" "[game] shaders:  bloom shaders from the mod"; do
  [[ $report == *"$line"* ]] || fail "the game did not report '$line'; it reported:"$'\n'"$report"$'\n'"vantor.exe printed:"$'\n'"$(cat "$scratch/out.txt")"
done
[[ $status -eq 0 ]] || fail "vantor.exe exited with $status"
[[ "$(tree)" == "$before" ]] || fail "the example changed:"$'\n'"$(diff <(echo "$before") <(tree))"
echo "the example plays from the zip and is the same afterwards"
