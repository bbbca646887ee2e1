#!/usr/bin/env bash
# Runs a Windows program under Wine with the Wine prefix of the build tree it was built in, made
# once with `wineboot -i` (under a lock, for tests started side by side). Wine's own messages are
# off; the program's output and exit code are its own.
#   usage: tools/wine-run.sh PROGRAM.exe [ARG ...]
# WINEPREFIX, when set, names the prefix instead; otherwise it is wine-prefix in the nearest
# folder above PROGRAM that holds a CMakeCache.txt.
set -euo pipefail

program=$1
if [ -z "${WINEPREFIX:-}" ]; then
  dir=$(cd "$(dirname "$program")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  if [ "$dir" = / ]; then
    echo "wine-run: $program is in no build tree; set WINEPREFIX" >&2
    exit 125
  fi
  export WINEPREFIX="$dir/wine-prefix"
fi
export WINEDEBUG=-all
# No prompt to install Wine's Mono or Gecko: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

if [ ! -f "$WINEPREFIX/.made" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.made" ]; then
      wineboot -i >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.made"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
