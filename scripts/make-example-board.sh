#!/usr/bin/env bash
# Writes the example board's CNAMES record file and configuration
# (examples/board/PCB/CNAMES.@@@, examples/board/TALVORIN.CFG) from
# examples/board-description.txt, then the menu a run on it writes
# (examples/expected/CNFN), which the tests and the package test compare
# with. Its PCBOARD.DAT is a real one, kept as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/configure-preset.sh release >/dev/null
cmake --build --preset release -j "$(nproc)" --target make_board talvorin
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/PCB"
build/release/tests/make_board examples/board-description.txt "$out"
cp "$out/PCB/CNAMES.@@@" examples/board/PCB/CNAMES.@@@
cp "$out/TALVORIN.CFG" examples/board/TALVORIN.CFG
rm -rf "$out/run" && cp -r examples/board "$out/run"
(cd "$out/run" && "$OLDPWD/build/release/talvorin" TALVORIN.CFG /B >/dev/null)
mkdir -p examples/expected
cp "$out/run/PCB/GEN/CNFN" examples/expected/CNFN
