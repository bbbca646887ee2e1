#!/usr/bin/env bash
# Builds the libFuzzer programs with clang and runs each for a bounded time from the committed
# corpus: the key fuzzer over the whole drill, the line fuzzer over the line input and the number
# parser. A finding stops the script with its input saved under build/fuzz/findings; add that file
# to fuzz/corpus/keys or fuzz/corpus/line, where the corpus replay of the tests keeps it.
#   usage: tools/check-fuzz.sh [SECONDS]   (default: 30 per fuzzer; also FUZZ_SECONDS)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-30}}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target key-fuzzer line-fuzzer

findings=build/fuzz/findings
mkdir -p "$findings"
status=0
for name in key line; do
  case $name in
    key) corpus=fuzz/corpus/keys max_len=2048 ;;
    line) corpus=fuzz/corpus/line max_len=512 ;;
  esac
  # New inputs go to a scratch folder, so that the committed corpus stays small and as reviewed.
  scratch=$(mktemp -d)
  log=build/fuzz/$name-fuzzer.log
  echo "fuzzing $name for ${seconds}s from $corpus"
  if build/fuzz/fuzz/$name-fuzzer -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$name-" \
       "$scratch" "$corpus" >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  else
    status=1
    grep -E 'session:|ERROR|SUMMARY|Test unit written' "$log" || tail -20 "$log"
    echo "$name fuzzer found a fault; its log: $log, its input: $findings/$name-*" >&2
    echo "replay it: build/release/fuzz/fuzz-corpus-replay ${corpus##*/} $findings/<file>" >&2
  fi
  rm -rf "$scratch"
done
exit $status
