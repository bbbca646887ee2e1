#!/usr/bin/env bash
# valgrind memcheck over scripted sessions of the replay tool: a few exercises of every level, the
# count edited and asked again, full-width digits, back to the menu, the end; once printing every
# wait and once also writing the pictures. Passes only with zero errors and nothing leaked.
#   usage: bench/valgrind.sh [REPLAY]   (default: build/release/host/headless/factor-drill-replay)
set -euo pipefail
cd "$(dirname "$0")/.."
replay=${1:-build/release/host/headless/factor-drill-replay}
keys=(4 5 {BS} 3 {Enter} x x x x x x 9
      3 0 {Enter} ２ {Enter} x x x x 9
      2 abc {Enter} 1 {Enter} x x 9
      1 2.9 {Enter} x x x x 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for mode in json png; do
  args=(--clock 100)
  [ "$mode" = png ] && args+=(--png "$work")
  log=$work/memcheck-$mode.log
  valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
    --errors-for-leak-kinds=all --track-origins=yes --log-file="$log" \
    "$replay" "${args[@]}" "${keys[@]}" >"$work/out-$mode.json" || status=$?
  waits=$(grep -c '"wait"' "$work/out-$mode.json" || true)
  echo "$mode: $waits waits, $(tail -1 "$work/out-$mode.json")"
  grep -E 'in use at exit|total heap usage|ERROR SUMMARY' "$log" | sed 's/^==[0-9]*== */  /'
done
exit $status
