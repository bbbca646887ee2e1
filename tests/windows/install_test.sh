#!/usr/bin/env bash
# The Windows packages under Wine, in a Wine prefix made afresh for this test: the portable zip
# runs from the folder it is unpacked in; the installer speaks Japanese or English by the user's
# locale, and installs silently (/S) for the current
# user, with a Start-menu entry and an entry in the installed programs; the installed program
# starts and shows the menu; the uninstaller removes every file and registry key it wrote.
#   usage: install_test.sh BUILD_DIR WINE_RUN FACTOR_DRILL_REPLAY.exe
set -euo pipefail

build=$1
wine_run=$2
replay=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL (windows install): $*" >&2; exit 1; }

for tool in cpack unzip wine wineserver localedef Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run tools/install-deps.sh windows"
done

(cd "$work" && cpack -G ZIP -B "$work/packages" --config "$build/CPackConfig.cmake" \
  >"$work/cpack-zip.log" && cpack -G NSIS -B "$work/packages" --config \
  "$build/CPackConfig.cmake" >"$work/cpack-nsis.log") || fail "cpack failed"
zip=$(ls "$work"/packages/factor-drill-*-windows-x64.zip)
setup=$(ls "$work"/packages/factor-drill-*-windows-x64-setup.exe)

# The zip: one folder with the program, the README and the licences, SDL2's among them.
unzip -q "$zip" -d "$work/usb"
portable=$(ls -d "$work"/usb/factor-drill-*-windows-x64)
for file in factor-drill.exe README.txt LICENSE.txt LICENSES/SDL2.txt LICENSES/unifont.txt; do
  [ -f "$portable/$file" ] || fail "the zip holds no $file"
done
[ "$(find "$portable" -name '*.dll' | wc -l)" = 0 ] || fail "the zip holds DLLs"

# The installer speaks the user's language, Japanese or English: its window's title under each
# locale (a Japanese one made here with localedef, for this test alone).
installer_title() {
  local display_file=$work/display
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$display_file" \
    >/dev/null 2>&1 &
  local xvfb=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  local title=
  (
    export DISPLAY=":$(head -n1 "$display_file")" "$@"
    "$wine_run" "$setup" >/dev/null 2>&1 &
    for _ in $(seq 150); do
      title=$(xdotool search --onlyvisible --name '因数分解の練習' getwindowname 2>/dev/null |
        head -n1 || true)
      [ -n "$title" ] && break
      sleep 0.1
    done
    echo "$title"
  )
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$display_file"
}
mkdir -p "$work/locales"
localedef -i ja_JP -f UTF-8 "$work/locales/ja_JP.UTF-8" ||
  fail "cannot make a Japanese locale (Debian's locales package)"
title=$(installer_title LOCPATH="$work/locales" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
[ "$title" = "因数分解の練習 セットアップ" ] || fail "the installer in Japanese is titled '$title'"
title=$(installer_title LANG=C.UTF-8 LC_ALL=C.UTF-8)
[ "$title" = "因数分解の練習 Setup" ] || fail "the installer in English is titled '$title'"

# The window tests' menu scenario on a program in another place.
shows_menu() {
  bash "$here/window_test.sh" menu_2x "$wine_run" "$1" "$replay" none none >"$work/window.log" \
    2>&1 || { cat "$work/window.log" >&2; fail "$2 does not show the menu"; }
}

"$wine_run" wineboot -i >/dev/null 2>&1 || true
wineserver -w
shows_menu "$portable/factor-drill.exe" "the program from the zip"

drive_c=$WINEPREFIX/drive_c
user_dir=$(ls -d "$drive_c"/users/*/AppData/.. | grep -v '/Public/' | head -n1)
user_dir=$(cd "$user_dir" && pwd)
# The files of the prefix apart from temporary ones, and the user's registry keys.
snapshot() {
  (cd "$drive_c" && find . -path '*/Temp' -prune -o -print | LC_ALL=C sort)
}
wineserver -w
snapshot >"$work/before.files"

"$wine_run" "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer failed"
wineserver -w
installed=$user_dir/AppData/Local/Programs/factor-drill
for file in factor-drill.exe uninstall.exe README.txt LICENSE.txt LICENSES/SDL2.txt; do
  [ -f "$installed/$file" ] || fail "the installer put no $file in $installed"
done
link="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/因数分解の練習.lnk"
[ -f "$link" ] || fail "no Start-menu entry 因数分解の練習"
grep -q 'Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\factor-drill' \
  "$WINEPREFIX/user.reg" || fail "no entry among the installed programs"
grep -q 'Uninstall\\\\factor-drill' "$WINEPREFIX/system.reg" &&
  fail "the installer wrote to the machine's registry"
[ -z "$(find "$drive_c/Program Files" "$drive_c/Program Files (x86)" -iname '*factor*' \
  2>/dev/null)" ] || fail "the installer wrote to Program Files"

shows_menu "$installed/factor-drill.exe" "the installed program"

"$wine_run" "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
  fail "the uninstaller failed"
# The uninstaller runs from a copy of itself in the temporary folder and returns at once.
for _ in $(seq 100); do
  [ -e "$installed" ] || break
  sleep 0.1
done
wineserver -w
snapshot >"$work/after.files"
if ! diff "$work/before.files" "$work/after.files" >"$work/left.diff"; then
  echo "left behind or changed:" >&2
  head -n 20 "$work/left.diff" >&2
  fail "the uninstaller did not remove every file"
fi
grep -q 'factor-drill' "$WINEPREFIX/user.reg" && fail "registry keys were left behind"
echo "ok: windows install"
