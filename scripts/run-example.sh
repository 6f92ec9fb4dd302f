#!/usr/bin/env bash
# Builds the program and runs its main job on a copy of the example board in
# run/example/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/configure-preset.sh release >/dev/null
cmake --build --preset release -j "$(nproc)" --target talvorin
rm -rf run/example
mkdir -p run
cp -r examples/board run/example
cd run/example
../../build/release/talvorin TALVORIN.CFG /B
