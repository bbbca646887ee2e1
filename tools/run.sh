#!/usr/bin/env bash
# Installs what is missing, builds the drill and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh build
# The tests' packages are tools/check.sh's to install; this build leaves the tests out.
cmake --preset release -DFACTOR_DRILL_TESTS=OFF >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -x build/release/host/desktop/factor-drill ]; then
  exec build/release/host/desktop/factor-drill "$@"
fi
echo "run.sh: the desktop program was not built" >&2
exit 1
