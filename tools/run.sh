#!/usr/bin/env bash
# Installs what is missing, builds the drill and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -x build/release/host/desktop/factor-drill ]; then
  exec build/release/host/desktop/factor-drill "$@"
fi
# Without the desktop program, show the menu screen as the headless replay sees it.
exec build/release/host/headless/factor-drill-replay "$@"
