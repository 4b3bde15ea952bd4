#!/usr/bin/env bash
# vantor.exe exactly as shipped, under Wine on a real (virtual) display: a
# failed start-up puts up one real box titled "Vantor Error", the launcher
# waits for the player to close it, and then exits with -1 (255 here). The
# usage box shows its seven lines whole and lies on the screen.
#   tests/windows/real_box_test.sh path/to/vantor.exe   (WINEPREFIX set)
set -u
vantor=$1
[[ -n "${DISPLAY:-}" ]] || { echo "no display: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool missing: skipped"; exit 77; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts vantor.exe with the arguments after the title, waits for a box with
# that title, notes its geometry in $box_width etc., closes it with Return
# and waits for the launcher to end; its exit status goes to $status.
show_box() {
  local title=$1 window="" pid
  shift
  "$(dirname "$0")/run-under-wine" "$vantor" "$@" &
  pid=$!
  # Wine's windows belong to no pid xdotool knows: look for the title.
  for _ in $(seq 1 400); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [[ -z "$window" ]]; then
    fail "no box titled '$title' appeared for $*"; kill "$pid" 2>/dev/null; wait "$pid"; return 1
  fi
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "the launcher did not wait for the box ($*)"
  eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/box_/')"
  # A parse error is followed by the usage box: close whatever comes up.
  while kill -0 "$pid" 2>/dev/null; do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && { xdotool windowactivate --sync "$window" key --window "$window" Return 2>/dev/null ||
      xdotool windowfocus --sync "$window" key Return; }
    sleep 0.2
    ((SECONDS < 110)) || { fail "still running after its boxes were closed ($*)"; kill "$pid"; break; }
  done
  wait "$pid"; status=$?
}

show_box "Vantor Error" -f missing.xml && { [[ $status -eq 255 ]] || fail "exit $status after the error box"; }

screen_width=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { split($2, size, "x"); print size[1] }')
show_box "vantor message" -x && line_box_height=$box_HEIGHT
if show_box "vantor message" -h; then
  [[ $status -eq 255 ]] || fail "exit $status after the usage box"
  # Seven lines against the parse error's one: Windows measures a line break
  # as a glyph, which once cut the usage box down to one line's height.
  ((box_HEIGHT - ${line_box_height:-$box_HEIGHT} >= 40)) ||
    fail "usage box ${box_HEIGHT} px high, one-line box ${line_box_height:-?} px: lines are cut"
  ((box_X >= 0 && box_X + box_WIDTH <= ${screen_width:-640})) ||
    fail "usage box at x=$box_X, ${box_WIDTH} px wide, on a ${screen_width:-?} px screen"
fi

[[ $failures -eq 0 ]] || { echo "$failures failed"; exit 1; }
echo "all boxes whole and closed"
