#!/usr/bin/env bash
# The dialog listing several messages, in the launcher exactly as shipped, on
# a screen with a window manager, driven by keys as a player drives it.
#   save:   Save writes the messages to the file the player names in the
#           real file chooser, each followed by a line break, byte for byte.
#   return: after Copy, and after a Save whose chooser was cancelled, Return
#           presses OK: the dialog closes and no second chooser opens.
# Runs its own X server, so that no other test's window takes the keys.
# Usage: list_dialog_test.sh VANTOR save|return
set -u
vantor=$1 case=$2
# shellcheck source=tests/e2e/own_display.sh
source "$(dirname "$0")/own_display.sh" 1280x800
# The file chooser keeps its settings and recent files away from the user's.
export GSETTINGS_BACKEND=memory XDG_DATA_HOME="$scratch/data"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A game directory climbing past the root and a game that is missing: two
# messages, each holding a long name with an "é" in it.
cd "$scratch" || exit 1
long="é$(printf 'n%.0s' $(seq 1 252))"
climb=$(printf '../%.0s' $(seq 1 20))
cat >default.xml <<XML
<launcherscript><gamedir>$scratch</gamedir><modes><defaultmode>$climb$long</defaultmode></modes></launcherscript>
XML
printf '%s\n' "The path '$climb$long' contains too many \"..\"!" \
  "Execution of command '/$long' failed (error 2: no such file or directory)" \
  "The game was not started, and its files are as they were before." >expected.txt

# The visible window of `pid` titled `title`, once it is up; nothing if it
# does not come within a few seconds or the process ends first.
window_titled() {
  local pid=$1 title=$2 window
  for _ in $(seq 1 200); do
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$title\$" 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && { echo "$window"; return; }
    kill -0 "$pid" 2>/dev/null || return
    sleep 0.05
  done
}

# Waits a little while `window` is still shown; true once it is gone.
window_gone() {
  local window=$1
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$window" || return 0
    sleep 0.05
  done
  return 1
}

# Starts the launcher on the script above; its list dialog, focused, is in
# $dialog and the process in $pid.
start_launcher() {
  "$vantor" 2>"$scratch/launcher-stderr" &
  pid=$!
  dialog=$(window_titled "$pid" "Vantor Error")
  [[ -n "$dialog" ]] || return 1
  sleep 0.3  # the dialog fits itself again once its frame is known
  xdotool windowfocus --sync "$dialog"
}

# Fails `what` and ends the launcher, whatever it still shows.
give_up() {
  fail "$1"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# The file chooser the Save button opens, focused.
chooser_of() {
  local chooser
  chooser=$(window_titled "$pid" "Save messages")
  [[ -n "$chooser" ]] && xdotool windowfocus --sync "$chooser" && echo "$chooser"
}

# After the last Return the launcher ends as it does once its messages were
# seen: status 0, and nothing from the sanitizers.
expect_exit() {
  local what=$1 status
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    if [[ -n "$(xdotool search --all --onlyvisible --pid "$pid" --name '^Save messages$' 2>/dev/null)" ]]; then
      give_up "$what: Return opened the file chooser again"
    else
      give_up "$what: the dialog is still open"
    fi
    return
  fi
  wait "$pid"; status=$?
  [[ $status -eq 0 ]] || { fail "$what: exit $status, not 0"; cat "$scratch/launcher-stderr"; }
}

case_save() {
  start_launcher || { give_up "save: no dialog appeared"; return; }
  xdotool key alt+s
  local chooser
  chooser=$(chooser_of) || { give_up "save: no file chooser appeared"; return; }
  # The chooser opens in the current directory, its name field holding
  # "messages.txt" with the stem selected: the player types a new stem.
  xdotool type saved
  xdotool key Return
  window_gone "$chooser" || { give_up "save: the chooser stayed open"; return; }
  xdotool windowfocus --sync "$dialog" key Return
  expect_exit "save"
  if ! cmp expected.txt saved.txt; then
    fail "save: the saved file differs from the messages"
    od -c saved.txt | head -n 4
  fi
}

# Each row: what is pressed, the keys that focus that button and press it,
# and whether a file chooser opens (and is then cancelled).
case_return() {
  local row what keys opens chooser
  for row in "Copy|shift+Tab shift+Tab Return|" "Save, cancelled|shift+Tab Return|chooser"; do
    IFS='|' read -r what keys opens <<<"$row"
    start_launcher || { give_up "$what: no dialog appeared"; continue; }
    # shellcheck disable=SC2086  # one key a word
    xdotool key $keys
    if [[ $opens == chooser ]]; then
      chooser=$(chooser_of) || { give_up "$what: no file chooser appeared"; continue; }
      xdotool key Escape
      window_gone "$chooser" || { give_up "$what: the chooser stayed open"; continue; }
    fi
    kill -0 "$pid" 2>/dev/null || { fail "$what: the dialog closed before Return"; continue; }
    xdotool windowfocus --sync "$dialog" key Return
    expect_exit "$what, then Return"
  done
}

case "$case" in
  save) case_save ;;
  return) case_return ;;
  *) echo "unknown case $case"; exit 2 ;;
esac
[[ $failures -eq 0 ]] || { echo "$failures failed"; exit 1; }
echo "all passed"
