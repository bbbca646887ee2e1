#!/usr/bin/env bash
# The fuzzers run longer than the test command runs them: each for SECONDS (default 600) in JOBS
# processes (default: a third of the cores), from the committed corpus. What they add stays in
# build/fuzz/corpus-keys and build/fuzz/corpus-line (merge the few inputs worth keeping into
# fuzz/corpus with -merge=1); findings go to build/fuzz/findings.
#   usage: bench/fuzz.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-$(( $(nproc) / 3 > 0 ? $(nproc) / 3 : 1 ))}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target key-fuzzer line-fuzzer >/dev/null
mkdir -p build/fuzz/findings build/fuzz/corpus-keys build/fuzz/corpus-line
pids=()
for name in key line; do
  corpus=fuzz/corpus/${name/key/keys}
  log=build/fuzz/$name-fuzzer-long.log
  build/fuzz/fuzz/$name-fuzzer -fork="$jobs" -max_total_time="$seconds" -max_len=2048 -timeout=10 \
    -artifact_prefix=build/fuzz/findings/$name- "build/fuzz/corpus-${name/key/keys}" "$corpus" \
    >"$log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for name in key line; do
  log=build/fuzz/$name-fuzzer-long.log
  echo "$name: $(grep -E '^#[0-9]+' "$log" | tail -1)"
  grep -E 'session:|SUMMARY' "$log" || true
done
exit $status
