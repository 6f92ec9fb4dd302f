#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, ASan, UBSan) and fuzzes each target
# for the given number of seconds (default 45), starting from its committed
# corpus in tests/fuzz/corpus/. New inputs go to build/fuzz/corpus/, crashes
# to build/fuzz/findings/; a finding fails the script.
#   scripts/fuzz.sh 3600              every target for an hour
#   scripts/fuzz.sh 600 table_walk    one target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-45}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(config_file pcboard_dat command_tail cnames_build table_walk display_settings
  display_screens display_file)

bash scripts/install-deps.sh
bash scripts/configure-preset.sh fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

failed=0
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target"
  findings="build/fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "== fuzzing $target for ${seconds}s"
  # A table's memory is bounded by one header and one record, so a large
  # allocation is a finding too.
  if ! "build/fuzz/fuzz/fuzz_$target" "$corpus" "tests/fuzz/corpus/$target" \
      -dict=fuzz/talvorin.dict -max_total_time="$seconds" -max_len=8192 -timeout=10 \
      -malloc_limit_mb=64 -rss_limit_mb=1024 -print_final_stats=1 \
      -artifact_prefix="$findings/" 2>"build/fuzz/$target.log"; then
    echo "!! $target found a fault; input in $findings/, log in build/fuzz/$target.log"
    tail -n 40 "build/fuzz/$target.log"
    failed=1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' \
    "build/fuzz/$target.log" || true
done
exit "$failed"
