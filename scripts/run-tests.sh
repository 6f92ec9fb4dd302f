#!/usr/bin/env bash
# Builds the project with one preset (debug, release or sanitize; default
# debug), the tests turned on (the release preset leaves them out by itself),
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
bash scripts/install-deps.sh
bash scripts/configure-preset.sh "$preset" -DBUILD_TESTING=ON
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
