#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the sources' layout, the unit and
# behaviour tests (with the desktop program under a virtual display) in a release build, the same
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the key and line-input fuzzers for
# a bounded time, the web page in a headless browser, and the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh all
jobs=$(nproc)

bash tools/check-format.sh

cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

bash tools/check-fuzz.sh

bash tools/check-web.sh

bash tools/check-windows.sh
