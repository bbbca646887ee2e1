#!/usr/bin/env bash
# The worksheet of a round's missed exercises from the desktop program: --missed last takes the
# last round kept in the records file and writes the same page, byte for byte, as --missed with
# that round's list and level; no rounds, a last round without a miss, a damaged file and a round
# that the drill cannot have played make no sheet (exit code 1, nothing written); a wrong list is
# refused as a wrong command line (exit code 2).
#   usage: missed_sheet_test.sh FACTOR_DRILL
set -uo pipefail

drill=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
export XDG_DATA_HOME="$work/data"
records="$work/data/factor-drill/records.txt"
mkdir -p "$work/data/factor-drill"

fail() {
  echo "FAIL ($case): $*" >&2
  status=1
}

# run ARG...: runs the program; its exit code in $rc, its standard error in $work/err.
run() {
  rc=0
  "$drill" "$@" >"$work/out" 2>"$work/err" || rc=$?
}

# expect_refused CODE REASON: the run failed with exit code CODE, said REASON and wrote nothing.
expect_refused() {
  [ "$rc" = "$1" ] || fail "exit code $rc, not $1"
  grep -qF -- "$2" "$work/err" || fail "standard error does not say \"$2\": $(head -c 400 "$work/err")"
  [ ! -e "$work/sheet.html" ] || fail "a sheet was written"
}

# keep LINE...: the records file holds these lines under its header.
keep() {
  printf 'factor-drill records 1\n' >"$records"
  printf '%s\n' "$@" >>"$records"
}

tab=$'\t'
case=last_round
# An older round, then the last: level 3, three missed, one of them twice (and once given up).
keep "round${tab}2027-01-04 09:00:00${tab}1${tab}5${tab}-${tab}4${tab}1${tab}60${tab}answers" \
  "missed${tab}2${tab}5${tab}6${tab}2${tab}3${tab}1${tab}6" \
  "round${tab}2027-01-05 10:32:07${tab}3${tab}10${tab}4321${tab}7${tab}3${tab}252${tab}answers" \
  "missed${tab}2${tab}-0.6${tab}0.09${tab}-0.3${tab}-0.3${tab}0.3${tab}-0.3" \
  "missed${tab}5${tab}1.8${tab}0.81${tab}0.9${tab}0.9${tab}${tab}" \
  "missed${tab}9${tab}-0.6${tab}0.09${tab}-0.3${tab}-0.3${tab}-3${tab}-3"
run --sheet "$work/sheet.html" --missed last --form sum-product --per-page 10
[ "$rc" = 0 ] || fail "exit code $rc: $(cat "$work/err")"
run --sheet - --level 3 --missed '-0.6,0.09,-0.3,-0.3;1.8,0.81,0.9,0.9' --form sum-product \
  --per-page 10
[ "$rc" = 0 ] || fail "the list's sheet: exit code $rc: $(cat "$work/err")"
cmp -s "$work/sheet.html" "$work/out" || fail "the last round's sheet is not the list's"
grep -c '<span class="question">' "$work/sheet.html" | grep -qx 2 || fail "not two problems"
grep -q '<title>因数分解の練習 3．小数 間違えた問題</title>' "$work/sheet.html" ||
  fail "the title is not the missed sheet's"
grep -q 'たして 1.8、かけて 0.81 となる２数' "$work/sheet.html" || fail "no 1.8 and 0.81"
rm -f "$work/sheet.html"

case=nothing_to_print
rm -f "$records"
run --sheet "$work/sheet.html" --missed last
expect_refused 1 "no rounds are kept in"
keep "round${tab}2027-01-05 10:32:07${tab}2${tab}3${tab}-${tab}3${tab}0${tab}30${tab}answers"
run --sheet "$work/sheet.html" --missed last
expect_refused 1 "the last round kept missed no exercise (因数分解の練習 2．応用 3問 ○3 ×0"
keep "round${tab}2027-01-05 10:32:07${tab}2${tab}3${tab}-${tab}2${tab}1${tab}30${tab}answers" \
  "missed${tab}1${tab}5${tab}6${tab}2${tab}3${tab}1${tab}6" "round${tab}cut"
run --sheet "$work/sheet.html" --missed last
expect_refused 1 "is damaged (line 4: a round has 9 fields); no sheet is made"
# Edited by hand: level 1 never draws 8 and 9.
keep "round${tab}2027-01-05 10:32:07${tab}1${tab}3${tab}-${tab}2${tab}1${tab}30${tab}answers" \
  "missed${tab}1${tab}17${tab}72${tab}8${tab}9${tab}1${tab}6"
run --sheet "$work/sheet.html" --missed last
expect_refused 1 "holds a round that the drill did not play"
env -u XDG_DATA_HOME -u HOME "$drill" --sheet "$work/sheet.html" --missed last 2>"$work/err"
rc=$?
expect_refused 1 "no data folder"

case=wrong_list
run --sheet "$work/sheet.html" --level 3 --missed '5,6,2,3'
expect_refused 2 "has a pair that level 3 does not give"
run --sheet "$work/sheet.html" --level 2 --missed ''
expect_refused 2 "--missed needs last or a list of exercises"

exit $status
