#!/usr/bin/env bash
# Configures a build folder with a CMake preset (and any further cmake
# arguments). A folder configured before with another generator (Make, before
# the presets chose Ninja) loses its cache first, as CMake asks; the rest of
# the folder (a wine prefix, fuzzing corpora and findings) stays.
#   scripts/configure-preset.sh release -DBUILD_TESTING=ON
set -euo pipefail
cd "$(dirname "$0")/.."
preset="$1"
cache="build/$preset/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  rm -rf "$cache" "build/$preset/CMakeFiles"
fi
cmake --preset "$@"
