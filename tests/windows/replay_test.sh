#!/usr/bin/env bash
# The Windows replay tool under Wine beside the build machine's own: the same JSON lines, byte
# for byte, and the same PNG at every wait, for long key scripts: every level, a few hundred
# exercises, refused counts asked again, the hint line, and the end prompt both ways.
#   usage: replay_test.sh WINE_RUN FACTOR_DRILL_REPLAY.exe NATIVE_FACTOR_DRILL_REPLAY
set -euo pipefail

wine_run=$1
windows=$2
native=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# exercises N: N exercises, each shown and answered with two keys; every seventh with the hint
# line's Enter first.
exercises() {
  local i
  for ((i = 1; i <= $1; i++)); do
    if ((i % 7 == 0)); then echo '{Enter} x'; else echo 'x x'; fi
  done
}

# Script 1: every level in turn, "9" at the end prompt for the menu again, "1" to end. Level 1
# first refuses a count of 0 and one that is not a number.
{
  echo '1 0 {Enter} a {Enter} 1 2 0 {Enter}'
  exercises 120
  echo '9 2 9 0 {Enter}'
  exercises 90
  echo '9 3 6 0 {Enter}'
  exercises 60
  echo '9 4 1 0 0 {Enter}'
  exercises 100
  echo '1'
} >"$work/every-level.keys"
# Script 2: the mixed level with a count edited before Enter, then a close request at the end.
{
  echo '4 3 {BS} 5 0 {Enter}'
  exercises 50
  echo '{Close}'
} >"$work/edited-count.keys"

# windows_evidence NAME: what the Windows run printed, for a failure: its standard error, how
# many of the Linux run's lines it wrote, and its last line.
windows_evidence() {
  local name=$1
  echo "  its standard error:" >&2
  sed 's/^/    /' "$work/$name-windows.err" | head -c 2000 >&2
  echo "  its lines: $(wc -l <"$work/$name-windows.json") of $(wc -l <"$work/$name-linux.json")" >&2
  echo "  its last line: $(tail -n 1 "$work/$name-windows.json" | head -c 300)" >&2
}

# run_windows NAME CLOCK: the Windows tool on NAME.keys, its lines and standard error kept.
run_windows() {
  "$wine_run" "$windows" --clock "$2" --png "Z:$work/$1-windows" --keys-file "Z:$work/$1.keys" \
    >"$work/$1-windows.json" 2>"$work/$1-windows.err"
}

# compare NAME CLOCK MIN_WAITS: runs both tools on NAME.keys, which must end the drill (exit code
# 0) after at least MIN_WAITS waits.
compare() {
  local name=$1 clock=$2 min_waits=$3
  local keys="$work/$name.keys"
  mkdir -p "$work/$name-linux" "$work/$name-windows"
  local rc_linux=0 rc_windows=0
  "$native" --clock "$clock" --png "$work/$name-linux" --keys-file "$keys" \
    >"$work/$name-linux.json" || rc_linux=$?
  run_windows "$name" "$clock" || rc_windows=$?
  if [ "$rc_windows" = 1 ] && [ "$rc_linux" != 1 ] && [ ! -s "$work/$name-windows.err" ] &&
    [ "$(tail -n 1 "$work/$name-windows.json")" != '{"end": "exit", "code": 1}' ]; then
    # Exit code 1 with nothing said and no end of the drill's with that code: the tool gives
    # that code only as the drill's own, in its last line, and says every problem on standard
    # error, so this is Wine's server ending the programs of its session (it gives them exit
    # code 1). The tool is deterministic: a fault of its own shows again in a second run.
    echo "note ($name): the Windows run ended with exit code 1 after" \
      "$(wc -l <"$work/$name-windows.json") lines, with nothing on standard error and no end" \
      "of the drill's with that code; run again"
    rm -rf "$work/$name-windows"
    mkdir "$work/$name-windows"
    rc_windows=0
    run_windows "$name" "$clock" || rc_windows=$?
  fi
  local waits
  waits=$(grep -c '"wait"' "$work/$name-linux.json" || true)
  if [ "$rc_linux" != 0 ]; then
    echo "FAIL ($name): the script did not end the drill (exit code $rc_linux)" >&2
    status=1
  elif [ "$rc_linux" != "$rc_windows" ]; then
    echo "FAIL ($name): exit code $rc_windows on Windows, $rc_linux on Linux" >&2
    windows_evidence "$name"
    status=1
  elif ! cmp -s "$work/$name-linux.json" "$work/$name-windows.json"; then
    echo "FAIL ($name): the JSON lines differ:" >&2
    diff "$work/$name-linux.json" "$work/$name-windows.json" | head -c 2000 >&2
    status=1
  elif ! diff -rq "$work/$name-linux" "$work/$name-windows" >"$work/png.diff"; then
    echo "FAIL ($name): the pictures differ:" >&2
    head -n 5 "$work/png.diff" >&2
    status=1
  elif [ "$waits" -lt "$min_waits" ]; then
    echo "FAIL ($name): only $waits waits" >&2
    status=1
  else
    echo "ok: $name, $waits waits and pictures equal, exit code $rc_linux"
  fi
}

compare every-level 45296.25 700
compare edited-count 0 100
exit $status
