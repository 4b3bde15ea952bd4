#!/usr/bin/env bash
# Each manual page renders with man-db and groff without a single warning.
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
done
exit $status
