#!/usr/bin/env bash
# What the Windows programs carry, read back from the built .exe files: the window program is a
# GUI program and the replay tool a console one; neither needs a DLL beyond Windows' own; the
# program holds its icon at 16, 32, 48 and 256 pixels, version information in Japanese and
# English, and its manifest (per-monitor DPI awareness, UTF-8, common controls 6, no elevation).
#   usage: resources_test.sh FACTOR_DRILL.exe FACTOR_DRILL_REPLAY.exe
set -euo pipefail

drill=$1
replay=$2
fail() { echo "FAIL (windows resources): $*" >&2; exit 1; }
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres

subsystem() { "$objdump" -p "$1" | awk '$1 == "Subsystem" {print $3, $4}'; }
[ "$(subsystem "$drill")" = "(Windows GUI)" ] || fail "factor-drill.exe is not a GUI program"
[ "$(subsystem "$replay")" = "(Windows CUI)" ] ||
  fail "factor-drill-replay.exe is not a console program"

# Windows' own DLLs, and the C runtime that every Windows has.
system_dlls='^(advapi32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|setupapi|shell32|user32|version|winmm|psapi)\.dll$'
for exe in "$drill" "$replay"; do
  while read -r dll; do
    echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system_dlls" ||
      fail "$(basename "$exe") needs $dll, which is not part of Windows"
  done < <("$objdump" -p "$exe" | awk '/DLL Name:/ {print $3}')
done

rc=$("$windres" -i "$drill" -O rc) || fail "cannot read the resources of factor-drill.exe"
icons=$(echo "$rc" | sed -n '/RT_GROUP_ICON/,/^END/p' | grep -o '"\\[0-9]*\\[0-9]*' | tr -d '"' |
  sed 's/\\\([0-9]*\)\\.*/\1/' | tr '\n' ' ')
# Widths in octal, 0 standing for 256.
[ "$icons" = "020 040 060 000 " ] || fail "icon sizes are '$icons', not 16, 32, 48 and 256"
product='L"\\x56e0\\x6570\\x5206\\x89e3\\x306e\\x7df4\\x7fd2"'  # 因数分解の練習
[ "$(echo "$rc" | grep -c "VALUE \"ProductName\", $product")" = 2 ] ||
  fail "the product name is not 因数分解の練習 in both languages"
grep -q 'VALUE "Translation", 0x411, 1200, 0x409, 1200' <<<"$rc" ||
  fail "the version information is not in Japanese and English"
grep -q 'VALUE "FileVersion", "[0-9]*\.[0-9]*\.[0-9]*"' <<<"$rc" || fail "no file version"
grep -q 'VALUE "LegalCopyright", "GNU General Public License' <<<"$rc" || fail "no licence"
manifest=$(echo "$rc" | sed -n '/RT_MANIFEST/,/^END/p')
for want in '<dpiAwareness xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">PerMonitorV2' \
            '>true/pm</dpiAware>' '<activeCodePage' '>UTF-8</activeCodePage>' \
            'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' \
            'requestedExecutionLevel level=""asInvoker""'; do
  grep -qF "$want" <<<"$manifest" || fail "the manifest lacks $want"
done
replay_rc=$("$windres" -i "$replay" -O rc) || fail "cannot read the resources of the replay tool"
grep -q 'RT_MANIFEST' <<<"$replay_rc" || fail "the replay tool has no manifest"
echo "ok: windows resources"
