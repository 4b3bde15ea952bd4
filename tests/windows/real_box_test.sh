#!/usr/bin/env bash
# vantor.exe exactly as shipped, under Wine on a real (virtual) display: a
# failed start-up puts up one real box titled "Vantor Error", the launcher
# waits for the player to close it, and then exits with -1 (255 here).
#   tests/windows/real_box_test.sh path/to/vantor.exe   (WINEPREFIX set)
set -u
vantor=$1
[[ -n "${DISPLAY:-}" ]] || { echo "no display: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool missing: skipped"; exit 77; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
"$(dirname "$0")/run-under-wine" "$vantor" -f missing.xml &
pid=$!

# Wine's windows belong to no pid xdotool knows: look for the title.
window=""
for _ in $(seq 1 400); do
  window=$(xdotool search --onlyvisible --name '^Vantor Error$' 2>/dev/null | head -n 1)
  [[ -n "$window" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [[ -z "$window" ]]; then
  echo "FAIL: no box appeared"; kill "$pid" 2>/dev/null; exit 1
fi
sleep 0.5
if ! kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: the launcher did not wait for the box"; exit 1
fi
xdotool windowactivate --sync "$window" key --window "$window" Return 2>/dev/null ||
  xdotool windowfocus --sync "$window" key Return
for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: still running after the box was closed"; kill "$pid"; exit 1
fi
wait "$pid"; status=$?
echo "exit=$status"
[[ $status -eq 255 ]] || { echo FAIL; exit 1; }
echo "1 passed, 0 failed"
