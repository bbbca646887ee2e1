#!/usr/bin/env bash
# What installing the desktop program gives: `cmake --install` puts the program in bin/, its menu
# entry and its icons under share/; `cpack` makes a Debian package of the same files that names
# the libraries the program needs.
#   usage: install_test.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (install): $*" >&2; exit 1; }

for tool in desktop-file-validate identify dpkg-deb dpkg-shlibdeps cpack; do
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

cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/package/*.deb)
[ -n "$deb" ] || fail "no package"
dpkg-deb -c "$deb" >"$work/contents"
packaged=(./usr/bin/factor-drill ./usr/share/applications/factor-drill.desktop)
for size in "${icon_sizes[@]}"; do
  packaged+=("./usr/share/icons/hicolor/${size}x${size}/apps/factor-drill.png")
done
for path in "${packaged[@]}"; do
  grep -q " $path\$" "$work/contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libpng16-16 libc6 libstdc++6; do
  [[ $depends == *"$lib "* || $depends == *"$lib," || $depends == *"$lib" ]] ||
    fail "the package does not depend on $lib"
done
echo "ok: install"
