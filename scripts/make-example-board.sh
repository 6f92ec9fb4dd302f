#!/usr/bin/env bash
# Writes the example board's CNAMES record file and configuration
# (examples/board/PCB/CNAMES.@@@, examples/board/TALVORIN.CFG) from
# examples/board-description.txt. Its PCBOARD.DAT is a real one, kept as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target make_board
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/PCB"
build/release/tests/make_board examples/board-description.txt "$out"
cp "$out/PCB/CNAMES.@@@" examples/board/PCB/CNAMES.@@@
cp "$out/TALVORIN.CFG" examples/board/TALVORIN.CFG
