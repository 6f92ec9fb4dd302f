#!/usr/bin/env bash
# Formats every man page of the project and fails on any warning of man or
# groff (a broken macro, a line that cannot be set, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for page in docs/man/*.[1-9]; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page:"; echo "$warnings"; status=1
  fi
done
exit $status
