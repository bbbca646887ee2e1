#!/usr/bin/env bash
# What installing the desktop program gives: `cmake --install` puts the program in bin/, its menu
# entry and its icons under share/; `cpack` makes two Debian packages, the drill and the replay
# tool, that lintian passes, each naming the libraries its program needs and no others.
#   usage: install_test.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (install): $*" >&2; exit 1; }

for tool in desktop-file-validate identify dpkg-deb dpkg-shlibdeps cpack lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run tools/install-deps.sh test"
done

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" ||
  fail "cmake --install failed"
prefix=$work/prefix
[ -x "$prefix/bin/factor-drill" ] || fail "no bin/factor-drill"
entry=$prefix/share/applications/factor-drill.desktop
[ -f "$entry" ] || fail "no menu entry"
desktop-file-validate "$entry" || fail "the menu entry is not valid"
grep -qx 'Name=因数分解の練習' "$entry" || fail "the entry's name"
grep -qx 'Categories=Education;Math;' "$entry" || fail "the entry's categories"
grep -qx 'Exec=factor-drill' "$entry" || fail "the entry's command"
grep -qx 'Icon=factor-drill' "$entry" || fail "the entry's icon"
icon_sizes=(48 128 256)
for size in "${icon_sizes[@]}"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/factor-drill.png
  [ -f "$icon" ] || fail "no $size-px icon"
  [ "$(identify -format '%m %w %h %[type]' "$icon")" = "PNG $size $size Palette" ] ||
    fail "the $size-px icon is not a $size x $size palette PNG"
done
# The 256-px icon is drawn from the outline at its own size, not blown up from a smaller drawing
# as the 16-dot glyph would be (which makes it the 128-px one doubled, pixel for pixel).
icon_dir=$prefix/share/icons/hicolor
convert "$icon_dir/128x128/apps/factor-drill.png" -sample 200% "$work/doubled.png"
differing=$(compare -metric AE "$work/doubled.png" "$icon_dir/256x256/apps/factor-drill.png" null: \
  2>&1 || true)
[ "${differing%% *}" -gt 1000 ] 2>/dev/null ||
  fail "the 256-px icon is the 128-px one doubled ($differing pixels differ)"

cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
drill_deb=$(ls "$work"/package/factor-drill_*.deb)
replay_deb=$(ls "$work"/package/factor-drill-replay_*.deb)
[ -n "$drill_deb" ] && [ -n "$replay_deb" ] || fail "not the two packages: $(ls "$work/package")"

# Debian's package checker finds no error in either package (its warnings are printed).
lintian --fail-on error --tag-display-limit 0 "$drill_deb" "$replay_deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }
grep -v '^running with root' "$work/lintian.log" || true

# What each package holds, and what it must not: the replay tool is in its own package only.
# contains DEB PATH…: each PATH is in DEB.
contains() {
  local deb=$1 path
  shift
  dpkg-deb -c "$deb" >"$work/contents"
  for path in "$@"; do
    grep -q " $path\$" "$work/contents" || fail "$(basename "$deb") lacks $path"
  done
}
packaged=(./usr/bin/factor-drill ./usr/share/applications/factor-drill.desktop
          ./usr/share/doc/factor-drill/copyright ./usr/share/doc/factor-drill/changelog.gz
          ./usr/share/man/man1/factor-drill.1.gz)
for size in "${icon_sizes[@]}"; do
  packaged+=("./usr/share/icons/hicolor/${size}x${size}/apps/factor-drill.png")
done
contains "$drill_deb" "${packaged[@]}"
dpkg-deb -c "$drill_deb" | grep -q 'factor-drill-replay' && fail "the drill's package holds the replay tool"
contains "$replay_deb" ./usr/bin/factor-drill-replay ./usr/share/doc/factor-drill-replay/copyright \
  ./usr/share/doc/factor-drill-replay/changelog.gz ./usr/share/man/man1/factor-drill-replay.1.gz

# The changelog's newest entry is this version; the copyright file is machine-readable and names
# the licences of the fonts the glyphs and icons come from.
dpkg-deb -x "$drill_deb" "$work/unpacked"
doc=$work/unpacked/usr/share/doc/factor-drill
version=$(dpkg-deb -f "$drill_deb" Version)
zcat "$doc/changelog.gz" | head -n1 | grep -qF "factor-drill ($version) " ||
  fail "the changelog does not start at $version"
python3 - "$doc/copyright" <<'PY' || fail "the copyright file is not machine-readable"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
paragraphs = [p.strip("\n") for p in text.split("\n\n") if p.strip()]
def fields(paragraph):
    found, name = {}, None
    for line in paragraph.split("\n"):
        if line.startswith((" ", "\t")):
            assert name, "a continuation line before any field"
            found[name] += "\n" + line
        else:
            name, _, value = line.partition(":")
            assert _ and re.fullmatch(r"[A-Za-z-]+", name), "not a field: " + line
            found[name] = value.strip()
    return found
header = fields(paragraphs[0])
assert header["Format"] == "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
texts = set()
used = set()
for paragraph in map(fields, paragraphs[1:]):
    name, _, body = paragraph["License"].partition("\n")
    if "Files" in paragraph:
        assert paragraph.get("Copyright"), "a Files paragraph without Copyright"
        used.update(n.strip() for n in re.split(r" and | or ", name))
        if body.strip(): texts.add(name)
    else:
        assert body.strip(), "a License paragraph without its text: " + name
        texts.add(name)
missing = used - texts
assert not missing, "licences named without their text: " + ", ".join(sorted(missing))
for licence in ("GPL-2+", "IPA-1"):
    assert licence in used, licence + " is not named"
for font in ("Unifont", "console font", "IPA Gothic"):
    assert font in text, font + " is not named"
PY
dpkg-deb -x "$replay_deb" "$work/unpacked-replay"
cmp -s "$doc/copyright" "$work/unpacked-replay/usr/share/doc/factor-drill-replay/copyright" ||
  fail "the two packages' copyright files differ"

# Each package depends on what its program links and on nothing else: the drill on SDL2, not on
# libpng, which only the replay tool's pictures use.
# depends_on DEB LIB… / depends_not_on DEB LIB…
depends_list() { dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//'; }
depends_on() {
  local deb=$1 lib
  shift
  for lib in "$@"; do
    depends_list "$deb" | grep -qx "$lib" || fail "$(basename "$deb") does not depend on $lib"
  done
}
depends_not_on() {
  local deb=$1 lib
  shift
  for lib in "$@"; do
    depends_list "$deb" | grep -qx "$lib" && fail "$(basename "$deb") depends on $lib"
  done
  return 0
}
echo "Depends (factor-drill): $(dpkg-deb -f "$drill_deb" Depends)"
echo "Depends (factor-drill-replay): $(dpkg-deb -f "$replay_deb" Depends)"
depends_on "$drill_deb" libsdl2-2.0-0 libc6 libstdc++6
depends_not_on "$drill_deb" libpng16-16 factor-drill-replay
depends_on "$replay_deb" libpng16-16 libc6 libstdc++6
depends_not_on "$replay_deb" libsdl2-2.0-0 libx11-6
echo "ok: install"
