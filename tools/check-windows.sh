#!/usr/bin/env bash
# Cross-builds the Windows programs and runs their tests under Wine: the GoogleTest suites, the
# window under a virtual display, the replay tool beside the native one, and the packages. The
# static SDL2 and libpng are built first, once, by tools/build-windows-libs.sh.
#   usage: tools/check-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh windows
# JOBS caps the parallel jobs on a shared machine.
jobs=${JOBS:-$(nproc)}

JOBS=$jobs tools/build-windows-libs.sh build/windows
cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
