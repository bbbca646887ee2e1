#!/usr/bin/env bash
# The software centres' metainfo: made from the publisher's ID, with and without a homepage and a
# screenshot address, it passes AppStream's validator (pedantic hints included); an ID that is
# not reverse-DNS and an address that is not http(s) are refused with a message; the screenshot
# is the replay tool's picture of an answered exercise.
#   usage: metainfo_test.sh SOURCE_DIR REPLAY
set -euo pipefail

source_dir=$1
replay=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (metainfo): $*" >&2; exit 1; }
for tool in appstreamcli identify; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run tools/install-deps.sh test"
done
script=$source_dir/host/desktop/make_metainfo.cmake

make_metainfo() {  # OUTPUT ID [cmake -D options...]
  local output=$1 id=$2
  shift 2
  cmake -DAPP_ID="$id" -DVERSION=1.0.0 -DRELEASE_DATE=2026-12-22 -DOUTPUT="$output" "$@" \
    -P "$script"
}

# Only the ID given: no homepage and no screenshot in the file.
make_metainfo "$work/plain.xml" org.school.factor_drill
appstreamcli validate --no-net --pedantic --explain "$work/plain.xml" ||
  fail "the metainfo with only an ID is not valid"
grep -q '<id>org.school.factor_drill</id>' "$work/plain.xml" || fail "the ID is not in the file"
grep -q '<launchable type="desktop-id">factor-drill.desktop</launchable>' "$work/plain.xml" ||
  fail "the metainfo does not name the menu entry"
! grep -q '<url\|<screenshot' "$work/plain.xml" || fail "an empty address made an element"

# Beside the menu entry, as installed: the two agree (validate-tree reads both).
mkdir -p "$work/tree/share/metainfo" "$work/tree/share/applications"
cp "$work/plain.xml" "$work/tree/share/metainfo/org.school.factor_drill.metainfo.xml"
cp "$source_dir/host/desktop/factor-drill.desktop" "$work/tree/share/applications/"
appstreamcli validate-tree --no-net --pedantic "$work/tree" ||
  fail "the metainfo and the menu entry do not agree"

# Everything given.
make_metainfo "$work/full.xml" org.school.factor_drill \
  -DHOMEPAGE=https://school.example/drill/ -DSCREENSHOT_URL=https://school.example/drill/shot.png
appstreamcli validate --no-net --pedantic --explain "$work/full.xml" ||
  fail "the metainfo with a homepage and a screenshot is not valid"
grep -q '<url type="homepage">https://school.example/drill/</url>' "$work/full.xml" ||
  fail "no homepage"
grep -q '<image type="source" width="640" height="500">https://school.example/drill/shot.png</image>' \
  "$work/full.xml" || fail "no screenshot"

# Refused, with a message and no file.
refused() {  # WHAT EXPECTED-MESSAGE ID [options...]
  local what=$1 message=$2
  shift 2
  if make_metainfo "$work/refused.xml" "$@" >"$work/refused.log" 2>&1; then
    fail "$what was accepted"
  fi
  # (CMake folds a long message over lines.)
  tr -s ' \n' '  ' <"$work/refused.log" | grep -q "$message" ||
    { cat "$work/refused.log" >&2; fail "$what: no message"; }
  [ ! -e "$work/refused.xml" ] || fail "$what still made a file"
}
refused "an ID without dots" "is not a reverse-DNS name" factor-drill
refused "an ID of two labels" "is not a reverse-DNS name" school.drill
refused "an ID with a hyphen" "is not a reverse-DNS name" org.school.factor-drill
refused "an upper-case domain" "is not a reverse-DNS name" Org.school.drill
refused "an ID with markup" "is not a reverse-DNS name" "org.school.a<b>"
refused "a homepage that is not http(s)" "is not an http or https address" org.school.drill \
  -DHOMEPAGE=javascript:alert
refused "an address with a quote" "is not an http or https address" org.school.drill \
  "-DSCREENSHOT_URL=https://school.example/a\"b.png"

# The screenshot: the answered exercise at the screen's own size.
cmake -DREPLAY="$replay" -DOUTPUT="$work/shot.png" -P "$source_dir/host/desktop/make_screenshot.cmake"
[ "$(identify -format '%m %w %h' "$work/shot.png")" = "PNG 640 500" ] ||
  fail "the screenshot is not a 640 x 500 PNG"
echo "ok: metainfo"
