#!/usr/bin/env bash
# Builds the drill alone (bench/web/drill_alone.cpp: the drill and the runtime over the least host
# that draws it and takes its keys) into OUT-DIR, as the site's program is built: its compile and
# link flags, the drill's and the runtime's libraries of the web build, its script minified; with
# index.html, a page of only its canvas. Prints its size beside the program's and the leanest
# minimal page's (program_size.sh), gzip -9.
#   usage: bench/web/drill_alone.sh OUT-DIR [BUILD-DIR]   (default build/web, after a build of the
#          web preset)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:?usage: $0 OUT-DIR [BUILD-DIR]}
build=${2:-build/web}
link_txt=$build/host/web/CMakeFiles/factor-drill-web.dir/link.txt
[[ -f $link_txt && -f $build/drill/libdrill.a ]] || {
  echo "drill_alone.sh: no web build in $build (cmake --build --preset web)" >&2
  exit 2
}
mkdir -p "$out"
# The program's link flags, but for its page hooks (the bridge's) and its second Asyncify import.
mapfile -t flags < <(tr ' ' '\n' <"$link_txt" |
  grep -E '^-(O[0-9sz]|flto|s[A-Z_]+(=[^ ]*)?)$' | grep -v -E 'ASYNCIFY_IMPORTS|INCOMING_MODULE')
export NODE_PATH=/usr/share/nodejs
em++ -std=c++20 -Oz -flto -fno-exceptions -fno-rtti -I. -c bench/web/drill_alone.cpp \
  -o "$out/drill_alone.o"
em++ "${flags[@]}" -sASYNCIFY_IMPORTS=wait_key "$out/drill_alone.o" "$build/drill/libdrill.a" \
  "$build/runtime/libruntime.a" "$build/runtime/libfont_tables.a" -o "$out/alone.js"
esbuild --minify --charset=utf8 --log-level=warning --format=iife "$out/alone.js" \
  --outfile="$out/alone.js" --allow-overwrite
rm "$out/drill_alone.o"
printf '<!doctype html><title>canvas</title><canvas id="screen" width="640" height="500">%s\n' \
  '</canvas><script src="alone.js"></script>' >"$out/index.html"

gz() { gzip -9 -c "$1" | wc -c; }
alone=$(($(gz "$out/alone.js") + $(gz "$out/alone.wasm")))
program=$(($(gz "$build/site/factor-drill.js") + $(gz "$build/site/factor-drill.wasm")))
printf 'drill alone (alone.js + .wasm): %d bytes gzip -9 (.js %d, .wasm %d)\n' "$alone" \
  "$(gz "$out/alone.js")" "$(gz "$out/alone.wasm")"
printf 'program (factor-drill.js + .wasm): %d bytes, of which the host'"'"'s features for the page: %d\n' \
  "$program" $((program - alone))
