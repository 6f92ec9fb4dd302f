#!/usr/bin/env bash
# Runs the example (scripts/run-example.sh) and pictures every screen of its
# CNFN file with cnfnview, as a caller sees it: docs/example-board-1.png, ...
# The README shows them; a test holds the first to what cnfnview makes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/run-example.sh >/dev/null
cmake --build --preset release -j "$(nproc)" --target cnfnview
rm -f docs/example-board-*.png
build/release/cnfnview run/example/PCB/GEN/CNFN --png docs/example-board
ls docs/example-board-*.png
