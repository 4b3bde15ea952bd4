#!/usr/bin/env bash
# Each manual page renders with man-db and groff without a single warning,
# and sends the player to the script format where it is installed, from a
# file of docs/ (the directory above the pages), which install.cmake installs.
# Usage: man_pages_test.sh <directory of pages>
set -euo pipefail
command -v man >/dev/null || { echo "man is not installed"; exit 77; }
status=0
for page in "$1"/*.1; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  warnings+=$(groff -ww -z -man "$page" 2>&1)
  if [[ -n $warnings ]]; then
    echo "FAIL: $page:"
    echo "$warnings"
    status=1
  fi
  rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
  [[ $rendered == *NAME* && $rendered == *SYNOPSIS* ]] || { echo "FAIL: $page renders empty"; status=1; }
  [[ $rendered == *" /usr/share/doc/vantor/script-format.md"* ]] || {
    echo "FAIL: $page does not name /usr/share/doc/vantor/script-format.md"
    status=1
  }
  for named in $(grep -o '/usr/share/doc/vantor/[A-Za-z0-9._-]*[A-Za-z0-9]' <<<"$rendered" | sort -u); do
    [[ -f $1/../${named#/usr/share/doc/vantor/} ]] || { echo "FAIL: $page names $named, which docs/ lacks"; status=1; }
  done
done
exit $status
