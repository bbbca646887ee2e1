#!/usr/bin/env bash
# The web page's tests: builds the site and its fault twin with Debian's emscripten, the
# replay tool whose screens the page must match, installs the tests' npm packages, and runs the
# page tests in Debian's headless Chromium against a server on 127.0.0.1.
#   usage: tools/check-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

tools/install-deps.sh web
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target factor-drill-replay
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
# The fault twin: the same site on the drill that faults at its menu (drill_faulting).
cmake --preset web -B build/web-fault -DFACTOR_DRILL_FAULTING_SITE=ON >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build build/web-fault -j "$jobs"

cd tests/web
npm ci --no-audit --no-fund --loglevel=error
FACTOR_DRILL_REPLAY="$root/build/release/host/headless/factor-drill-replay" \
FACTOR_DRILL_SITE="$root/build/web/site" \
FACTOR_DRILL_FAULT_SITE="$root/build/web-fault/site" \
  node --test run.test.mjs page.test.mjs fit.test.mjs prompt.test.mjs mirror.test.mjs loading.test.mjs

# The page against broken deploys and stalled networks, inside other sites' frames and under a
# strict Content-Security-Policy (the tests stamp a second build's service worker with cmake).
FACTOR_DRILL_REPLAY="$root/build/release/host/headless/factor-drill-replay" \
FACTOR_DRILL_SITE="$root/build/web/site" \
  node --test deploy.test.mjs frame.test.mjs
