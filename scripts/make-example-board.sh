#!/usr/bin/env bash
# Writes the example board's PCBoard files and configuration into
# examples/board/ from examples/board-description.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target make_board
rm -rf examples/board
mkdir -p examples/board/PCB
build/release/tests/make_board examples/board-description.txt examples/board
