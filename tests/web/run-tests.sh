#!/usr/bin/env bash
# Builds the web site and its fault-switch twin, installs the test's npm packages, and runs the
# page tests in Debian's Chromium against factor-drill-replay's screens.
#   usage: tests/web/run-tests.sh [PATH-TO-factor-drill-replay]
# Without an argument the replay tool is taken from build/release, then build/debug.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$root"

replay="${1:-}"
if [ -z "$replay" ]; then
  for dir in build/release build/debug; do
    if [ -x "$dir/host/headless/factor-drill-replay" ]; then
      replay="$dir/host/headless/factor-drill-replay"
      break
    fi
  done
fi
if [ -z "$replay" ] || [ ! -x "$replay" ]; then
  echo "run-tests.sh: no factor-drill-replay; build it first (cmake --build --preset release)" >&2
  exit 2
fi

fault_line=130
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)"
cmake --preset web -B build/web-fault -DFACTOR_DRILL_FAULT_SWITCH=ON \
  -DFACTOR_DRILL_FAULT_LINE="$fault_line" >/dev/null
cmake --build build/web-fault -j"$(nproc)"

(cd "$here" && npm ci --no-audit --no-fund --loglevel=error)

export FACTOR_DRILL_REPLAY="$(realpath "$replay")"
export FACTOR_DRILL_SITE="$root/build/web/site"
export FACTOR_DRILL_FAULT_SITE="$root/build/web-fault/site"
export FACTOR_DRILL_FAULT_LINE="$fault_line"
cd "$here"
exec node --test run.test.mjs page.test.mjs
