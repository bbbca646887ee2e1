#!/usr/bin/env bash
# The worksheet as a file, from the desktop program's command line: on a full disk and past a
# file-size limit an old sheet stays whole and nothing partial is left; a symbolic link is
# replaced as a name; a FIFO is refused at once; "-" is standard output; a path's control
# characters never reach the terminal; an option given twice is refused. On Linux, or for the
# Windows program under Wine (the second argument), where paths are given as Z: paths.
#   usage: sheet_files_test.sh FACTOR_DRILL [WINE_RUN]
set -uo pipefail

drill=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
wine_run=${2:+$(cd "$(dirname "$2")" && pwd)/$(basename "$2")}
work=$(mktemp -d)
status=0
mounted=
cleanup() {
  [ -z "$mounted" ] || umount "$mounted"
  [ -z "$wine_run" ] || wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($case): $*" >&2
  status=1
}

# run ARG...: runs the program; its exit code in $rc, its output in $work/out and $work/err.
run() {
  rc=0
  if [ -n "$wine_run" ]; then
    "$wine_run" "$drill" "$@" >"$work/out" 2>"$work/err" || rc=$?
  else
    "$drill" "$@" >"$work/out" 2>"$work/err" || rc=$?
  fi
}

# at PATH: PATH as the program is given it.
at() {
  if [ -n "$wine_run" ]; then echo "Z:$1"; else echo "$1"; fi
}

# sheet PATH COUNT: writes a sheet of level 2 and set 7 to PATH.
sheet() {
  run --sheet "$(at "$1")" --level 2 --count "$2" --set 7
}

# expect_refused CODE REASON: the run failed with exit code CODE and said REASON.
expect_refused() {
  [ "$rc" = "$1" ] || fail "exit code $rc, not $1"
  grep -qF -- "$2" "$work/err" || fail "standard error does not say \"$2\": $(head -c 300 "$work/err")"
}

# expect_only FOLDER NAME...: FOLDER holds these names and nothing else, hidden files included.
expect_only() {
  local folder=$1
  shift
  local want got
  want=$(printf '%s\n' "$@" | sort)
  got=$(ls -A "$folder" | sort)
  [ "$got" = "$want" ] || fail "$folder holds: $(echo $got), not: $(echo $want)"
}

# The page that every case compares with.
mkdir -p "$work/reference"
case=reference
sheet "$work/reference/good.html" 3
[ "$rc" = 0 ] || fail "a plain sheet gave exit code $rc: $(cat "$work/err")"
sheet "$work/reference/big.html" 40

if [ -n "$wine_run" ]; then
  # A size limit must not reach the Wine server, which would end with it: one is started first
  # and kept while the cases run.
  wineserver -p 120
fi

# Full disk: a tmpfs of 64 KB, filled after the old sheet was written.
case="full disk"
if [ "$(id -u)" = 0 ] && mkdir -p "$work/full" && mount -t tmpfs -o size=64k tmpfs "$work/full"; then
  mounted=$work/full
  cp "$work/reference/good.html" "$work/full/good.html"
  head -c 1048576 /dev/zero >"$work/full/filler" 2>/dev/null
  sheet "$work/full/good.html" 40
  expect_refused 1 "cannot write $(at "$work/full/good.html"): No space left on device"
  cmp -s "$work/full/good.html" "$work/reference/good.html" || fail "the old sheet was changed"
  sheet "$work/full/new.html" 40
  expect_refused 1 "No space left on device"
  expect_only "$work/full" filler good.html
  umount "$work/full"
  mounted=
else
  echo "SKIP ($case): mounting a small tmpfs needs root; the file-size limit below still runs"
fi

# File-size limit: 2 KB, which the old sheet fits and the new one does not. The Linux program
# ignores SIGXFSZ itself; a Windows program cannot, so under Wine the shell does.
case="file-size limit"
mkdir -p "$work/limit"
cp "$work/reference/good.html" "$work/limit/good.html"
(
  [ -z "$wine_run" ] || trap '' XFSZ
  ulimit -f 2
  sheet "$work/limit/good.html" 40
  echo "$rc" >"$work/limit-rc-old"
  sheet "$work/limit/new.html" 40
  echo "$rc" >"$work/limit-rc-new"
) 2>/dev/null
rc=$(cat "$work/limit-rc-new")
if [ -n "$wine_run" ]; then
  expect_refused 1 "cannot write $(at "$work/limit/new.html"): "
else
  expect_refused 1 "cannot write $work/limit/new.html: File too large"
fi
[ "$(cat "$work/limit-rc-old")" = 1 ] || fail "replacing a sheet gave exit code $(cat "$work/limit-rc-old")"
cmp -s "$work/limit/good.html" "$work/reference/good.html" || fail "the old sheet was changed"
expect_only "$work/limit" good.html

# Links: one to a file of the user's, one to nothing. Each is replaced by the sheet; the file it
# pointed at is untouched and nothing is made where the dangling one pointed.
case="links"
mkdir -p "$work/links"
echo precious >"$work/links/victim.txt"
ln -s victim.txt "$work/links/link.html"
ln -s nowhere.txt "$work/links/dangling.html"
for name in link.html dangling.html; do
  sheet "$work/links/$name" 3
  [ "$rc" = 0 ] || fail "$name: exit code $rc: $(cat "$work/err")"
  [ -f "$work/links/$name" ] && [ ! -L "$work/links/$name" ] || fail "$name is still a link"
  cmp -s "$work/links/$name" "$work/reference/good.html" || fail "$name is not the sheet"
done
[ "$(cat "$work/links/victim.txt")" = precious ] || fail "the link's target was written"
expect_only "$work/links" dangling.html link.html victim.txt

# A FIFO is refused at once, not opened (which would wait for a reader for ever). Windows knows
# no FIFOs.
if [ -z "$wine_run" ]; then
  case="FIFO"
  mkdir -p "$work/fifo"
  mkfifo "$work/fifo/sheet.html"
  rc=0
  timeout 10 "$drill" --sheet "$work/fifo/sheet.html" --level 2 --count 3 --set 7 \
    >"$work/out" 2>"$work/err" || rc=$?
  expect_refused 1 "cannot write $work/fifo/sheet.html: a FIFO, not a file"
  [ -p "$work/fifo/sheet.html" ] || fail "the FIFO was replaced"
  expect_only "$work/fifo" sheet.html
fi

# "-": the page on standard output, byte for byte the file's, and no file named "-".
case="standard output"
mkdir -p "$work/dash"
(cd "$work/dash" && run --sheet - --level 2 --count 3 --set 7 && echo "$rc" >"$work/dash-rc")
cmp -s "$work/out" "$work/reference/good.html" || fail "standard output is not the sheet"
[ "$(cat "$work/dash-rc" 2>/dev/null)" = 0 ] || fail "exit code $(cat "$work/dash-rc" 2>/dev/null)"
expect_only "$work/dash"
run --help
grep -q -- '--sheet F .*' "$work/out" && grep -q 'F - writes the' "$work/out" &&
  grep -q 'page to standard output' "$work/out" || fail "--help does not say what - does"

# Control characters of a path are shown as "?": no escape sequence reaches the terminal.
case="control characters"
sheet "$work/"$'\e]0;OWNED\a'"/x.html" 3
expect_refused 1 "cannot write $(at "$work/")?]0;OWNED?/x.html: "
# (Windows ends its lines of standard error with "\r\n".)
if LC_ALL=C grep -q $'[\x01-\x08\x0b\x0c\x0e-\x1f\x7f]' "$work/err"; then
  fail "a control character reached standard error"
fi

# An option given twice is refused, naming it, and nothing is written.
case="repeated options"
mkdir -p "$work/repeat"
run --sheet "$(at "$work/repeat/r1.html")" --level 1 --count 2 --set 5 --set 6 \
  --sheet "$(at "$work/repeat/r2.html")"
expect_refused 2 "factor-drill: --set is given twice"
expect_only "$work/repeat"

[ "$status" = 0 ] && echo "ok: the worksheet's files"
exit "$status"
