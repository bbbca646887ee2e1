#!/usr/bin/env bash
# Builds a static SDL2 for Windows from Debian's own libsdl2 source package, once per build tree.
#   usage: tools/build-sdl2-windows.sh BUILD_TREE TOOLCHAIN_FILE
# The source comes through apt with a private sources list (one deb-src line for the mirror the
# machine's own Debian sources name) and private list and cache folders inside BUILD_TREE, so
# the machine's apt configuration is never touched. The version is the one libsdl2-dev has here.
# The result is installed in BUILD_TREE/sdl2-windows/prefix; a stamp there marks it done.
set -euo pipefail

tree=$(realpath "$1")
toolchain=$(realpath "$2")
work="$tree/sdl2-windows"
prefix="$work/prefix"
stamp="$prefix/.built"
[ -f "$stamp" ] && exit 0

version=$(dpkg-query -W -f='${Version}' libsdl2-dev 2>/dev/null || true)
if [ -z "$version" ]; then
  echo "build-sdl2-windows: libsdl2-dev is not installed: run tools/install-deps.sh" >&2
  exit 1
fi

# The mirror and suite of the machine's Debian sources: the first stanza of the deb822 file, or
# the first "deb" line of a classic sources.list.
mirror=
suite=
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  suite=$(awk '/^Suites:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  signed_by=$(awk '/^Signed-By:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  [ -n "$signed_by" ] && keyring=$signed_by
elif [ -f /etc/apt/sources.list ]; then
  read -r mirror suite < <(awk '$1 == "deb" && $2 !~ /^\[/ {print $2, $3; exit}' \
                           /etc/apt/sources.list)
fi
if [ -z "$mirror" ] || [ -z "$suite" ]; then
  echo "build-sdl2-windows: no Debian mirror found in the machine's apt sources" >&2
  exit 1
fi

rm -rf "$work/apt" "$work/src"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
echo "deb-src [signed-by=$keyring] $mirror $suite main" >"$work/apt/sources.list"
# The lists and the cache are this build tree's own, so no lock of the machine's apt is taken.
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
          -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
          -o "Debug::NoLocking=1")
# As root, apt would download as its own unprivileged user, who cannot write in the build tree.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")
apt-get "${apt_opts[@]}" -qq update
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source --download-only "libsdl2=$version")
dsc=$(ls "$work"/src/libsdl2_*.dsc)
dpkg-source --no-check -x "$dsc" "$work/src/libsdl2" >/dev/null

# Static only, without SDL's own tests; the rest as SDL chooses for Windows.
cmake -S "$work/src/libsdl2" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
  -DSDL_TEST=OFF >"$work/configure.log"
cmake --build "$work/build" -j 8 >"$work/build.log"
cmake --install "$work/build" >"$work/install.log"
touch "$stamp"
