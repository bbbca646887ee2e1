#!/usr/bin/env bash
# The Windows packages under Wine, in a Wine prefix made afresh for this test: the portable zip
# runs from the folder it is unpacked in and holds a plain-text guide for Windows users; the
# installer's first window offers Japanese or English, preselected by the user's locale, and it
# installs silently (/S) for the current user, with a Start-menu entry and an entry in the
# installed programs (with its size); the installed program starts and shows the menu; the
# uninstaller removes every file and registry key it wrote. Then what is there already: the
# program running during an upgrade or an uninstall, a user's files in the folder chosen and in
# the program's folder, a second install elsewhere, and the file list the uninstaller reads.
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
# Its README.txt is a guide for Windows users that Notepad shows whole: UTF-8 with a byte-order
# mark, every line ending in CR LF, naming the program, how to start it and its options.
readme=$portable/README.txt
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no BOM"
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] && [ -z "$(tail -c 1 "$readme" |
  tr -d '\n')" ] || fail "README.txt has lines that do not end in CR LF"
for text in '因数分解の練習' 'factor-drill.exe' '--set N' '--sheet' '--mute' 'GPL-2.0'; do
  grep -qF -- "$text" "$readme" || fail "README.txt does not say $text"
done
grep -qE '^(#|```|!\[)' "$readme" && fail "README.txt is Markdown"

# The installer's first window offers the two languages, the user's own chosen already: OK there
# opens the pages in it, under each locale (a Japanese one made here with localedef, for this
# test alone). Prints the title of the window that OK opens.
installer_title() {
  local display_file=$work/display
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$display_file" \
    >/dev/null 2>&1 &
  local xvfb=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  (
    export DISPLAY=":$(head -n1 "$display_file")" "$@"
    "$wine_run" "$setup" >/dev/null 2>&1 &
    window_named() {
      local wid
      for _ in $(seq 150); do
        wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$wid" ] && { echo "$wid"; return; }
        sleep 0.1
      done
    }
    language=$(window_named '^Factoring drill \(因数分解の練習\)$')
    [ -n "$language" ] || { echo "no language window"; exit; }
    xdotool windowfocus "$language" key Return 2>/dev/null
    pages=$(window_named 'セットアップ|Setup')
    [ -n "$pages" ] && xdotool getwindowname "$pages"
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
[ "$title" = "Factoring drill (因数分解の練習) Setup" ] ||
  fail "the installer in English is titled '$title'"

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
# On the English interface of the test's prefix, the name's Latin part comes first.
name='Factoring drill (因数分解の練習)'
link="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$name.lnk"
[ -f "$link" ] || fail "no Start-menu entry $name"
# The entry among the installed programs: its values as Wine's registry file holds them.
uninstall_values() {
  sed -n '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\factor-drill\]/,/^$/p' \
    "$WINEPREFIX/user.reg"
}
uninstall_values >"$work/uninstall.values"
[ -s "$work/uninstall.values" ] || fail "no entry among the installed programs"
for value in '"DisplayName"="Factoring drill (\x56e0\x6570\x5206\x89e3\x306e\x7df4\x7fd2)"' \
             '"DisplayVersion"="1.0.0"' '"NoModify"=dword:00000001'; do
  grep -qF "$value" "$work/uninstall.values" || fail "the Uninstall key lacks $value"
done
# EstimatedSize: the folder's size in KiB, as a DWORD.
size_kib=$(du -k --apparent-size -s "$installed" | cut -f1)
estimated=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' "$work/uninstall.values")
[ -n "$estimated" ] || fail "the Uninstall key has no EstimatedSize"
estimated=$((16#$estimated))
[ "$estimated" -gt $((size_kib * 9 / 10)) ] && [ "$estimated" -le $((size_kib + 16)) ] ||
  fail "EstimatedSize is $estimated KiB for a folder of $size_kib KiB"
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

# What is there already. The program runs on a display of its own here.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
# setup_exit ARG…: runs the installer, prints its exit code. uninstall_exit FOLDER: the same for
# the uninstaller of FOLDER, run in place (_?=) so that its exit code is its own.
setup_exit() {
  local rc=0
  "$wine_run" "$setup" "$@" >>"$work/setup.log" 2>&1 || rc=$?
  echo "$rc"
}
uninstall_exit() {
  local rc=0
  "$wine_run" "$1/uninstall.exe" /S "_?=$(winepath -w "$1" 2>/dev/null)" >>"$work/setup.log" 2>&1 ||
    rc=$?
  echo "$rc"
}
# The last line of the installer's log (UTF-16, in the user's temporary folder, %TEMP%).
temp_dir=$(winepath -u "$("$wine_run" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)
last_log_line() {
  iconv -f UTF-16 -t UTF-8 "$temp_dir/factor-drill-setup.log" | tr -d '\r' | tail -n1
}
stop_wine() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
registered_location() {
  sed -n 's/^"InstallLocation"="\(.*\)"$/\1/p' <(uninstall_values) | sed 's/\\\\/\\/g'
}
installed_win=$(winepath -w "$installed" 2>/dev/null)

# The program running: a silent upgrade and a silent uninstall fail with exit code 2 and a log
# line, its file untouched; once it is closed the upgrade goes through.
[ "$(setup_exit /S)" = 0 ] || fail "the installer failed"
touch -d 2001-01-01 "$installed/factor-drill.exe"
"$wine_run" "$installed/factor-drill.exe" >/dev/null 2>&1 &
for _ in $(seq 150); do
  xdotool search --onlyvisible --name '^因数分解の練習$' >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name '^因数分解の練習$' >/dev/null 2>&1 ||
  fail "the installed program does not start"
rc=$(setup_exit /S)
[ "$rc" = 2 ] || fail "a silent upgrade with the program running ends with $rc"
[ "$(date -r "$installed/factor-drill.exe" +%Y)" = 2001 ] ||
  fail "a silent upgrade with the program running changed its file"
[ "$(last_log_line)" = "factor-drill 1.0.0 setup: $installed_win\\factor-drill.exe is running; nothing was changed" ] ||
  fail "the log says '$(last_log_line)'"
rc=$(uninstall_exit "$installed")
[ "$rc" = 2 ] || fail "a silent uninstall with the program running ends with $rc"
[ -f "$installed/factor-drill.exe" ] || fail "the uninstall with the program running removed it"
stop_wine
[ "$(setup_exit /S)" = 0 ] || fail "the upgrade after closing the program failed"
[ "$(date -r "$installed/factor-drill.exe" +%Y)" != 2001 ] || fail "the upgrade did not install"

# A second install elsewhere refuses, naming where the program is, and leaves the first as it
# was; without /D= the installer upgrades the first in place.
rc=$(setup_exit /S '/D=C:\Elsewhere')
[ "$rc" = 2 ] || fail "a second install elsewhere ends with $rc"
[ ! -e "$drive_c/Elsewhere" ] || fail "a second install elsewhere wrote files"
last_log_line | grep -qF "is already installed in $installed_win." ||
  fail "the refusal says '$(last_log_line)'"
stop_wine
[ "$(registered_location)" = "$installed_win" ] || fail "the first install's key changed"
[ -f "$link" ] || fail "the first install lost its Start-menu entry"

# An upgrade removes the files its list names, the earlier version's, and never a file it did not
# write: a user's file in the program's folder stays, and so does one outside the folder that a
# line of the list reaches for.
list=$installed/factor-drill-files.txt
echo stale >"$installed/old-tool.exe"
printf 'old-tool.exe\r\n..\\outside.txt\r\nC:\\outside.txt\r\n' >>"$list"
echo "the user's" >"$installed/../outside.txt"
echo "the user's" >"$drive_c/outside.txt"
echo "the user's" >"$installed/notes.txt"
[ "$(setup_exit /S)" = 0 ] || fail "the upgrade in place failed"
[ ! -e "$installed/old-tool.exe" ] || fail "the upgrade left the earlier version's file"
for kept in "$installed/../outside.txt" "$drive_c/outside.txt" "$installed/notes.txt"; do
  [ -f "$kept" ] || fail "the upgrade removed $kept, which it never wrote"
done
rm "$installed/../outside.txt" "$drive_c/outside.txt"
[ "$(uninstall_exit "$installed")" = 0 ] || fail "the uninstaller failed"
[ "$(ls "$installed")" = "$(printf 'notes.txt\nuninstall.exe')" ] ||
  fail "the uninstaller left $(ls "$installed" | tr '\n' ' ')where only the user's notes.txt belongs"
rm -r "$installed"
stop_wine

# A folder chosen that holds a user's files: the program goes into a folder of its own inside it,
# and the uninstaller leaves the user's file as it was.
school=$drive_c/Schoolwork
mkdir -p "$school"
printf "my class's notes\r\n" >"$school/README.txt"
cp "$school/README.txt" "$work/README.user"
[ "$(setup_exit /S '/D=C:\Schoolwork')" = 0 ] || fail "the install into C:\\Schoolwork failed"
cmp -s "$school/README.txt" "$work/README.user" || fail "the installer changed the user's README.txt"
[ -f "$school/factor-drill/factor-drill.exe" ] || fail "not installed in C:\\Schoolwork\\factor-drill"
stop_wine
[ "$(registered_location)" = 'C:\Schoolwork\factor-drill' ] ||
  fail "registered in '$(registered_location)'"
"$wine_run" "$school/factor-drill/uninstall.exe" /S >>"$work/setup.log" 2>&1 ||
  fail "the uninstaller failed"
for _ in $(seq 100); do
  [ -e "$school/factor-drill" ] || break
  sleep 0.1
done
stop_wine
[ ! -e "$school/factor-drill" ] || fail "the uninstaller left C:\\Schoolwork\\factor-drill"
cmp -s "$school/README.txt" "$work/README.user" || fail "the uninstaller changed the user's README.txt"
echo "ok: windows install"
