#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and any named
# as arguments, when missing: libansilove-dev for cnfnview's pictures,
# libpng-dev and chromium for the tests that look at them and at its page,
# acl for the tests of access lists.
# With --only first, just the packages named.
#   scripts/install-deps.sh --only wine wine64
set -euo pipefail
if [ "${1:-}" = --only ]; then
  shift
  packages=("$@")
else
  packages=(cmake ninja-build g++ make libgtest-dev python3 python3-dbfread clang libclang-rt-14-dev man-db
    groff-base libansilove-dev libpng-dev chromium acl "$@")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q "${missing[@]}"
fi
