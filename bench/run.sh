#!/usr/bin/env bash
# Builds the optimised program, cnfnview and the board maker, then measures
# boards of 100, 4,096 and 65,536 conferences, and cnfnview on the largest
# board's menu (bench/bench.py). Arguments go to bench.py, e.g. --runs 5 or
# --no-valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh strace valgrind time
bash scripts/configure-preset.sh release >/dev/null
cmake --build --preset release -j "$(nproc)" --target talvorin cnfnview make_board bench_floor
exec /usr/bin/python3 bench/bench.py --program build/release/talvorin \
  --make-board build/release/tests/make_board --work build/bench \
  --viewer build/release/cnfnview --floor build/release/bench/bench_floor "$@"
