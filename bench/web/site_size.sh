#!/usr/bin/env bash
# The web site's transfer size beside a minimal canvas page (bench/web/minimal_canvas.cpp) built
# with the same optimisation and -s flags as the site's program: bytes, gzip -9 and brotli
# (quality 11, Node.js's zlib) of every file, and the ratios of the totals.
#   usage: bench/web/site_size.sh [BUILD-DIR]   (default build/web, after a build of the web preset)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/web}
minimal=$(mktemp -d)
trap 'rm -rf "$minimal"' EXIT
flags=$(bench/web/minimal_page.sh "$minimal" "$build")

# Prints a table of DIR's files and sets totals[] to the bytes, gzip and brotli sums.
sizes() {
  local dir=$1 file name b g r
  totals=(0 0 0)
  printf '| file | bytes | gzip -9 | brotli |\n|---|---:|---:|---:|\n'
  for file in "$dir"/*; do
    name=$(basename "$file")
    b=$(stat -c %s "$file")
    g=$(gzip -9 -c "$file" | wc -c)
    r=$(node -e 'const z = require("zlib");
      process.stdout.write(String(z.brotliCompressSync(require("fs").readFileSync(process.argv[1]),
        {params: {[z.constants.BROTLI_PARAM_QUALITY]: 11}}).length));' "$file")
    printf '| %s | %d | %d | %d |\n' "$name" "$b" "$g" "$r"
    totals=($((totals[0] + b)) $((totals[1] + g)) $((totals[2] + r)))
  done
  printf '| total | %d | %d | %d |\n' "${totals[@]}"
}

echo "site ($build/site):"
sizes "$build/site"
site=("${totals[@]}")
echo
echo "minimal canvas page ($flags):"
sizes "$minimal"
echo
awk -v sg="${site[1]}" -v sr="${site[2]}" -v mg="${totals[1]}" -v mr="${totals[2]}" \
  'BEGIN { printf "site / minimal: gzip %.1fx, brotli %.1fx\n", sg / mg, sr / mr }'
