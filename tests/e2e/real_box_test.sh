#!/usr/bin/env bash
# The launcher exactly as shipped, on a real (virtual) display: a failed
# start-up puts up one real window titled "Vantor Error", the launcher waits
# for the player to close it, and then exits with 255.
# On a display of its own, so that no other test's window takes the key.
set -u
vantor=$1
# shellcheck source=tests/e2e/own_display.sh
source "$(dirname "$0")/own_display.sh" 1280x800
cd "$scratch"
"$vantor" -f missing.xml &
pid=$!

window=""
for _ in $(seq 1 200); do
  window=$(xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null | head -n 1)
  [[ -n "$window" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [[ -z "$window" ]]; then
  echo "FAIL: no window appeared"; kill -9 "$pid" 2>/dev/null; exit 1
fi
title=$(xdotool getwindowname "$window")
xdotool windowfocus --sync "$window" key Return
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: still running after the box was closed"; kill -9 "$pid"; exit 1
fi
wait "$pid"; status=$?
echo "title=[$title] exit=$status"
[[ "$title" == "Vantor Error" && $status -eq 255 ]] || { echo FAIL; exit 1; }
echo "1 passed, 0 failed"
