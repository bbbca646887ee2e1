#!/usr/bin/env bash
# Rewrites the golden transcripts of tests/golden from the replay tool of the release build, for a
# change that is meant to alter what the drill shows; the diff then shows the change in review.
# A new key file NAME.keys in tests/golden gets its NAME.txt here.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target factor-drill-replay
python3 tests/golden/transcript.py --replay build/release/host/headless/factor-drill-replay \
  --golden tests/golden --write
git status --short -- tests/golden
