#!/usr/bin/env bash
# Formats every man page of the project and fails on any warning of man or
# groff (a broken macro, a line that cannot be set, ...), and on a footer not
# in the pages' one form: the date as YYYY-MM-DD, the package and its version
# (from packaging/changelog), the manual's name.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
version=$(sed -n '1s/^talvorin (\([^)]*\)).*/\1/p' packaging/changelog)
for page in docs/man/*.[1-9]; do
  if ! head -n 1 "$page" |
      grep -Eq "^\.TH [A-Z]+ [1-9] [0-9]{4}-[0-9]{2}-[0-9]{2} \"talvorin $version\" \"User Commands\"\$"; then
    echo "$page: the .TH line is not in the form .TH NAME SECTION YYYY-MM-DD \"talvorin $version\" \"User Commands\""
    status=1
  fi
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page:"; echo "$warnings"; status=1
  fi
done
exit $status
