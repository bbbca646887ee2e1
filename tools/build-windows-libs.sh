#!/usr/bin/env bash
# Builds the libraries a Windows build links statically, SDL2 and libpng, from Debian's own
# source packages (libsdl2, libpng1.6), once per build tree; zlib is Debian's mingw-w64 build.
# The step before the first `cmake --preset windows`, which never downloads anything itself.
#   usage: tools/build-windows-libs.sh [BUILD_TREE [TOOLCHAIN_FILE]]
# BUILD_TREE is build/windows, the preset's, unless given; TOOLCHAIN_FILE the project's
# cmake/mingw-w64-x86_64.cmake. JOBS caps the parallel jobs of the build (default: all cores).
# The sources come through apt with private sources (the machine's own Debian sources, made
# deb-src) and private list and cache folders inside BUILD_TREE, so the machine's apt
# configuration is never touched. The versions are the ones libsdl2-dev and libpng-dev have
# here, or the archive's newest where it no longer holds those. The result is installed in
# BUILD_TREE/windows-libs/prefix; a stamp there marks it done.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-$source_dir/build/windows}"
tree=$(realpath "${1:-$source_dir/build/windows}")
toolchain=$(realpath "${2:-$source_dir/cmake/mingw-w64-x86_64.cmake}")
jobs=${JOBS:-$(nproc)}
work="$tree/windows-libs"
prefix="$work/prefix"
stamp="$prefix/.built"
[ -f "$stamp" ] && exit 0

# The source package and version of an installed -dev package.
source_of() {
  local source
  source=$(dpkg-query -W -f='${source:Package}=${source:Version}' "$1" 2>/dev/null || true)
  if [ -z "$source" ] || [ "${source%=}" != "$source" ]; then
    echo "build-windows-libs: $1 is not installed: run tools/install-deps.sh" >&2
    exit 1
  fi
  echo "$source"
}
sdl2_source=$(source_of libsdl2-dev)
png_source=$(source_of libpng-dev)

# The machine's own Debian sources, as source-package sources: every stanza of the deb822 files
# and every "deb" line of a classic list, so that a version from the updates or the security
# suite is found as well as one from the release.
rm -rf "$work/apt" "$work/src"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts" \
  "$work/src"
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$sources" >"$work/apt/parts/$(basename "$sources")"
done
: >"$work/apt/sources.list"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  sed -n 's/^deb[[:space:]]/deb-src /p' "$list" >>"$work/apt/sources.list"
done
if ! grep -qs . "$work/apt/sources.list" "$work/apt/parts/"*; then
  echo "build-windows-libs: no Debian sources found in the machine's apt configuration" >&2
  exit 1
fi
# The lists and the cache are this build tree's own, so no lock of the machine's apt is taken.
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list"
          -o "Dir::Etc::SourceParts=$work/apt/parts"
          -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
          -o "Debug::NoLocking=1")
# As root, apt would download as its own unprivileged user, who cannot write in the build tree.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")
apt-get "${apt_opts[@]}" -qq update
# The version installed here when the archive still has it, else the newest the archive can
# give: a security update may have replaced it, and a mirror may lack some suites' files.
fetch_source() {
  local package=${1%%=*} version
  for version in "${1#*=}" $(apt-cache "${apt_opts[@]}" showsrc "$package" 2>/dev/null |
                             awk '/^Version:/ {print $2}' | sort -rV | uniq); do
    (cd "$work/src" &&
      apt-get "${apt_opts[@]}" -qq source --download-only "$package=$version" 2>/dev/null) &&
      return 0
    rm -f "$work/src/${package}_"*
  done
  echo "build-windows-libs: no version of the source package $package could be fetched" >&2
  return 1
}
fetch_source "$sdl2_source"
fetch_source "$png_source"
dpkg-source --no-check -x "$(ls "$work"/src/libsdl2_*.dsc)" "$work/src/libsdl2" >/dev/null
dpkg-source --no-check -x "$(ls "$work"/src/libpng1.6_*.dsc)" "$work/src/libpng" >/dev/null

# Static only, without SDL's own tests; the rest as SDL chooses for Windows.
cmake -S "$work/src/libsdl2" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
  -DSDL_TEST=OFF >"$work/configure.log"
cmake --build "$work/build" -j "$jobs" >"$work/build.log"
cmake --install "$work/build" >"$work/install.log"

# Static only, on the static zlib (never its DLL), without libpng's tests and tools.
zlib_root=/usr/x86_64-w64-mingw32
cmake -S "$work/src/libpng" -B "$work/build-png" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
  -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_INCLUDE_DIR="$zlib_root/include" \
  -DZLIB_LIBRARY="$zlib_root/lib/libz.a" >"$work/configure-png.log"
cmake --build "$work/build-png" -j "$jobs" >"$work/build-png.log"
cmake --install "$work/build-png" >"$work/install-png.log"
touch "$stamp"
