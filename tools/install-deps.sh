#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, where they are missing.
#   usage: tools/install-deps.sh [build|test|web|windows|all]   (default: build)
set -euo pipefail

# Build: compiler, CMake, the font packages the glyph tables are made from, SDL2, libpng for the
# replay tool's pictures and the icons, Python for the table generator.
build_pkgs=(g++ cmake make python3 unifont console-setup-linux libsdl2-dev libpng-dev pkg-config)
# Tests: GoogleTest, clang with its sanitizer and libFuzzer runtimes, what drives the real window
# under a virtual display, what checks the installed menu entry and the Debian package, and
# valgrind, strace and GNU time for the figures in bench/, and the locale sources from which the
# window test builds a Japanese EUC-JP locale, clang-format for the sources' layout, appstream,
# whose validator checks the software centres' metainfo, and PulseAudio, a sound server that the
# window test starts and kills under the running program.
test_pkgs=(googletest libgtest-dev clang clang-format libclang-rt-14-dev xvfb xdotool x11-utils
           x11-apps x11-xserver-utils imagemagick openbox wmctrl desktop-file-utils dpkg-dev valgrind
           strace time file locales appstream pulseaudio)
# Web: the WebAssembly compiler, esbuild, which minifies the site's JavaScript and CSS, the three
# browser engines the page is tested in (Chromium, Firefox ESR, WebKitGTK's MiniBrowser with its
# WebDriver, on a virtual display), Node.js for the page tests, and poppler-utils, which reads the
# printed worksheet's PDF. Node.js and npm count as present when their commands are, whichever
# package brought them.
web_pkgs=(emscripten esbuild chromium firefox-esr webkit2gtk-driver xvfb poppler-utils)
command -v node >/dev/null 2>&1 || web_pkgs+=(nodejs)
command -v npm >/dev/null 2>&1 || web_pkgs+=(npm)

# Windows: the mingw-w64 cross-compiler (posix threads) and its tools, dpkg-source for SDL2's
# Debian source package, GoogleTest's sources, NSIS for the installer, and what runs and drives
# the programs: Wine, a virtual display, a window manager, screenshots, a Japanese font for Wine's
# message boxes, unzip for the portable zip, and locales to make a Japanese locale for the
# installer's test.
windows_pkgs=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev dpkg-dev xz-utils
              googletest nsis wine
              wine64 xvfb xdotool x11-utils x11-apps imagemagick openbox wmctrl
              fonts-ipafont-gothic unzip locales)

want=("${build_pkgs[@]}")
case "${1:-build}" in
  build) ;;
  test) want+=("${test_pkgs[@]}") ;;
  web) want+=("${web_pkgs[@]}") ;;
  windows) want+=("${windows_pkgs[@]}") ;;
  all) want+=("${test_pkgs[@]}" "${web_pkgs[@]}" "${windows_pkgs[@]}") ;;
  *) echo "usage: $0 [build|test|web|windows|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
