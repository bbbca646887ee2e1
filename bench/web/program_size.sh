#!/usr/bin/env bash
# The size of the drill's page's program (factor-drill.js and factor-drill.wasm, gzip -9) beside
# the minimal canvas page (bench/web/minimal_canvas.cpp: one 640 x 500 frame put on a canvas)
# built with the leanest flags that still draw it: -Oz, no C++ exceptions, no RTTI, emmalloc, no
# file system, for the web only. The minimal page's script is weighed as emcc writes it and as
# the site's build minifies its own (esbuild, as one function).
#   usage: bench/web/program_size.sh [BUILD-DIR]   (default build/web, after a build of the web
#          preset)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/web}
site=$build/site
[[ -f $site/factor-drill.wasm ]] || {
  echo "program_size.sh: no web build in $build (cmake --build --preset web)" >&2
  exit 2
}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
flags=(-Oz -fno-exceptions -fno-rtti -sMALLOC=emmalloc -sFILESYSTEM=0 -sENVIRONMENT=web)
NODE_PATH=/usr/share/nodejs em++ -std=c++20 "${flags[@]}" bench/web/minimal_canvas.cpp \
  -o "$out/minimal.js"
esbuild --minify --charset=utf8 --log-level=warning --format=iife "$out/minimal.js" \
  --outfile="$out/minimal.min.js"

gz() { gzip -9 -c "$1" | wc -c; }
program=$(($(gz "$site/factor-drill.js") + $(gz "$site/factor-drill.wasm")))
wasm=$(gz "$out/minimal.wasm")
plain=$((wasm + $(gz "$out/minimal.js")))
minified=$((wasm + $(gz "$out/minimal.min.js")))
printf 'program (factor-drill.js + .wasm): %d bytes gzip -9 (.js %d, .wasm %d)\n' "$program" \
  "$(gz "$site/factor-drill.js")" "$(gz "$site/factor-drill.wasm")"
printf 'minimal page (%s): %d bytes (.js %d, .wasm %d); its script minified: %d bytes\n' \
  "${flags[*]}" "$plain" "$(gz "$out/minimal.js")" "$wasm" "$minified"
awk -v p="$program" -v a="$plain" -v b="$minified" 'BEGIN {
  printf "program / minimal: %.2fx (%.2fx against its minified script); target 6x\n", p / a, p / b
}'
