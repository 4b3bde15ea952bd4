#!/usr/bin/env bash
# Every kind of box the launcher shows, on a 1280x800 screen with a window
# manager, as a player meets it: each must lie wholly on the screen, however
# long its text, and close with Return. Runs its own X server, so the size of
# the screen is the one a small laptop has.
set -u
vantor=$1
# shellcheck source=tests/e2e/own_display.sh
source "$(dirname "$0")/own_display.sh" 1280x800

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The first visible window of `pid`, or nothing once it has ended.
window_of() {
  local pid=$1 window
  for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && { echo "$window"; return; }
    kill -0 "$pid" 2>/dev/null || return
    sleep 0.05
  done
}

# Checks the next box of `pid`: its title, and that it lies on the screen
# once the window manager has framed it; then closes it as a player would.
expect_box() {
  local what=$1 pid=$2 title=$3 window geometry x y w h
  window=$(window_of "$pid")
  [[ -n "$window" ]] || { fail "$what: no box appeared"; return; }
  sleep 0.3  # the box fits itself again once its frame is known
  geometry=$(xdotool getwindowgeometry --shell "$window")
  eval "$(echo "$geometry" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  x=$X y=$Y w=$WIDTH h=$HEIGHT
  echo "$what: title=[$(xdotool getwindowname "$window")] at $x,$y size ${w}x$h"
  [[ "$(xdotool getwindowname "$window")" == "$title" ]] || fail "$what: title"
  ((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 800)) || fail "$what: off the 1280x800 screen"
  ((w >= 200 && h >= 80)) || fail "$what: implausibly small"
  xdotool windowfocus --sync "$window" key Return
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null | grep -qx "$window" || break
    sleep 0.05
  done
}

expect_exit() {
  local what=$1 pid=$2 want=$3 status
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && { fail "$what: still running"; kill -9 "$pid"; }
  wait "$pid"; status=$?
  [[ $status -eq $want ]] || fail "$what: exit $status, not $want"
}

cd "$scratch"
long=$(printf 'n%.0s' $(seq 1 254))

"$vantor" -h & pid=$!
expect_box "usage" $pid "vantor message"
expect_exit "usage" $pid 255

"$vantor" -x & pid=$!
expect_box "parse error" $pid "vantor message"
expect_box "usage after the parse error" $pid "vantor message"
expect_exit "parse error" $pid 255

"$vantor" -f "$scratch/$long.xml" & pid=$!
expect_box "one error naming a 254-byte file" $pid "Vantor Error"
expect_exit "one error" $pid 255

# A game directory climbing past the root and a game that is missing: two
# messages, each holding the long name.
climb=$(printf '../%.0s' $(seq 1 20))
cat >default.xml <<XML
<launcherscript><gamedir>$scratch</gamedir><modes><defaultmode>$climb$long</defaultmode></modes></launcherscript>
XML
"$vantor" & pid=$!
expect_box "several errors" $pid "Vantor Error"
expect_exit "several errors" $pid 0

[[ $failures -eq 0 ]] || { echo "$failures failed"; exit 1; }
echo "all boxes on screen"
