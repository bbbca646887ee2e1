#!/usr/bin/env bash
# Builds the minimal canvas page (bench/web/minimal_canvas.cpp: one 640 x 500 frame put on a
# canvas) into OUT-DIR with the same optimisation and -s flags as the site's program, read from
# its link command: index.html, minimal.js and minimal.wasm. The baseline that site_size.sh weighs
# the site against and that engines.mjs times the page beside.
#   usage: bench/web/minimal_page.sh OUT-DIR [BUILD-DIR]   (default build/web, after a build of
#          the web preset)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:?usage: $0 OUT-DIR [BUILD-DIR]}
build=${2:-build/web}
link_txt=$build/host/web/CMakeFiles/factor-drill-web.dir/link.txt
[[ -f $link_txt && -d $build/site ]] || {
  echo "minimal_page.sh: no web build in $build (cmake --build --preset web)" >&2
  exit 2
}
# The flags the site's program is linked with (the last -O wins, as in its build).
mapfile -t flags < <(tr ' ' '\n' <"$link_txt" | grep -E '^-(O[0-9sz]|s[A-Z_]+(=[^ ]*)?)$')
mkdir -p "$out"
NODE_PATH=/usr/share/nodejs em++ -std=c++20 "${flags[@]}" bench/web/minimal_canvas.cpp \
  -o "$out/minimal.js"
printf '<!doctype html><title>canvas</title><canvas id="screen" width="640" height="500">%s\n' \
  '</canvas><script src="minimal.js"></script>' >"$out/index.html"
# The flags, for the caller's report.
echo "${flags[*]}"
