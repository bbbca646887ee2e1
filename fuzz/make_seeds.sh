#!/usr/bin/env bash
# Writes the readable seeds of the fuzzing corpora from key scripts (tokens as factor-drill-replay
# takes them; #HH is a byte as it is: #05 brings the next key at the next statement rather than
# the next wait, #06 together with the key after it; a line seed opens with its column, row and
# colour).
#   usage: fuzz/make_seeds.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
encode() { "${1:-build/release}/fuzz/fuzz-corpus-replay" encode "${@:2}"; }
b=${1:-build/release}
k=fuzz/corpus/keys
l=fuzz/corpus/line
mkdir -p "$k" "$l"

encode "$b" $k/seed-level1-two 1 2 {Enter} x x x x 1
# Long runs at each level, so that mutations start from every kind of exercise: the clock is
# fixed, so each level gives the same series of exercises.
xs() { for _ in $(seq "$1"); do printf 'x '; done; }
encode "$b" $k/seed-level1-twenty 1 20 {Enter} $(xs 40) 1
encode "$b" $k/seed-level2-twenty 2 20 {Enter} $(xs 40) 1
encode "$b" $k/seed-level3-forty 3 40 {Enter} $(xs 80) 1
encode "$b" $k/seed-level4-forty 4 40 {Enter} $(xs 80) 1
encode "$b" $k/seed-level4-edit-again 4 3 {BS} 5 {Enter} x x x x x x x x x x 9 3 1 {Enter} x x 1
encode "$b" $k/seed-fullwidth-count 3 ２ {Enter} x x x x 1
encode "$b" $k/seed-refused-counts 2 0 {Enter} -3 {Enter} 0.5 {Enter} abc {Enter} 2.9 {Enter} x x x x 1
encode "$b" $k/seed-close-menu {Close}
encode "$b" $k/seed-close-count 1 {Close}
encode "$b" $k/seed-close-typing 1 4 {Close}
encode "$b" $k/seed-close-hint 1 1 {Enter} {Close}
encode "$b" $k/seed-close-continue 1 1 {Enter} x {Close}
encode "$b" $k/seed-close-end 1 1 {Enter} x x {Close}
encode "$b" $k/seed-kept-count 1 １，０００ {Enter} 1ｄ1 {Enter} 5😀 {Enter} 2 {Enter} x x x x 1
encode "$b" $k/seed-huge-count 1 1E30 {Enter} x x x x x x x x
encode "$b" $k/seed-ignored-keys {Esc} {Tab} {Up} {Down} {Left} {Right} {Space} 5 0 x 2 1 {Enter} \
  {Esc} {Tab} 7 {Up} 1
encode "$b" $k/seed-keys-between-statements 1 '#05' 1 '#05' {Enter} '#05' x '#05' x '#05' 1
encode "$b" $k/seed-burst 2 $(for _ in $(seq 19); do printf "#06 3 "; done) {Enter} $(xs 12) 1

encode "$b" $l/seed-count-place '#15' '#0F' '#07' 1 2 {Enter}
encode "$b" $l/seed-last-cell '#4F' '#18' '#03' 9 9 9 {Enter}
encode "$b" $l/seed-near-edge '#4A' '#0A' '#05' 123456 {Enter}
encode "$b" $l/seed-fullwidth '#15' '#0F' '#07' １２３．５ {Enter} －０．５ {Enter}
encode "$b" $l/seed-fullwidth-signs '#15' '#0F' '#07' ＋１Ｅ２ {Enter} １ｅ　３ {Enter} あ１ {Enter}
encode "$b" $l/seed-refused '#00' '#00' '#0F' 1e99 {Enter} abc {Enter} 3.4e38 {Enter} 1d3 {Enter}
# Characters that a number cannot hold stay in the field; #01 #02 is a pasted text of 3 bytes.
encode "$b" $l/seed-kept-characters '#15' '#0F' '#07' １，０００ {Enter} 1ｄ1 {Enter} 5😀 {Enter} \
  '#01' '#02' 1 '#0A' 2 {Enter} 3 {Enter}
encode "$b" $l/seed-wide-at-edge '#4A' '#0A' '#05' 1234ｄ5 {BS} ｄ {Enter} {Enter}
encode "$b" $l/seed-long '#15' '#0F' '#07' 12345678901234567890 {BS} {BS} {Enter}
encode "$b" $l/seed-close '#05' '#05' '#01' 12 {Close}
