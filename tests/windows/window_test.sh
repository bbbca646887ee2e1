#!/usr/bin/env bash
# Drives the Windows build's real window under Wine and a virtual X display: what it shows,
# pixel for pixel beside the replay tool's pictures, typing, closing, the beep, the fault box and
# the box of a failed start.
#   usage: window_test.sh SCENARIO WINE_RUN FACTOR_DRILL.exe FACTOR_DRILL_REPLAY.exe
#                         FACTOR_DRILL_FAULTING.exe FAULT_LINE SEND_DPI_CHANGE.exe
#          window_test.sh --list   (the scenarios, one a line)
# FACTOR_DRILL_FAULTING.exe is the program whose menu wait faults, at statement FAULT_LINE;
# SEND_DPI_CHANGE.exe tells the program's window that its monitor's scale changed.
# WINE_RUN is tools/wine-run.sh, which runs a program in the Wine prefix WINEPREFIX names (one
# for these tests alone). Each scenario starts its own Xvfb, and its own Wine session on it:
# Wine keeps a session's first display for every later program of that session. A failing
# scenario leaves its screenshots in windows-failures/SCENARIO under the folder it ran in.
set -euo pipefail

scenario=$1
wine_run=${2:-}
drill=${3:-}
replay=${4:-}
faulting=${5:-}
fault_line=${6:-}
send_dpi=${7:-}
title='因数分解の練習'
evidence="$PWD/windows-failures/$scenario"
source "$(dirname "$0")/../desktop/window_helpers.sh"
[ "$scenario" != --list ] || { list_scenarios "$0"; exit 0; }

# Ends the Wine session of the prefix, with every program in it.
end_wine_session() {
  if [ -d "${WINEPREFIX:-}" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
}
# Sets the prefix's scale, as dots an inch (96 at 100 %), for the programs of the next Wine
# session.
set_dpi() {
  "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1 || fail "could not set the scale to $1 dpi"
  end_wine_session
  dpi_set=$1
}
dpi_set=
before_cleanup() {
  end_wine_session
  # The other scenarios share the prefix, at 100 %.
  if [ -n "$dpi_set" ] && [ "$dpi_set" != 96 ]; then
    "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
      >/dev/null 2>&1 || true
    end_wine_session
  fi
}
[ -n "${WINEPREFIX:-}" ] || { echo "window_test.sh: set WINEPREFIX" >&2; exit 2; }
end_wine_session

for tool in wine Xvfb xdotool xwd xwininfo xprop convert compare identify openbox wmctrl \
            python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run tools/install-deps.sh windows"
done

# The Windows replay tool, its picture folder given as a Windows path.
run_replay() {
  local args=() arg png=0
  for arg in "$@"; do
    if (( png )); then arg="Z:$arg"; fi
    png=0
    [ "$arg" != --png ] || png=1
    args+=("$arg")
  done
  "$wine_run" "$replay" "${args[@]}"
}

# The visible windows titled like the program's, one X id a line.
titled_windows() {
  xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true
}

# Starts the program (the one given, or factor-drill.exe) with the options given after it under
# Wine, and waits for its window.
start_drill() {
  local program=${1:-$drill}
  shift || true
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$wine_run" "$program" "$@" >"$work/drill.out" \
    2>"$work/drill.err" &
  drill_pid=$!
  children+=("$drill_pid")
  local i
  for i in $(seq 150); do
    wid=$(titled_windows | head -n1)
    [ -n "$wid" ] && return
    kill -0 "$drill_pid" 2>/dev/null || fail "the program ended before its window appeared"
    sleep 0.1
  done
  fail "no window appeared"
}

# Waits for a box titled like the program beside its window (none: beside nothing), and
# dismisses it with Enter.
dismiss_box() {
  local box= i
  for i in $(seq 150); do
    box=$(titled_windows | grep -vx "${wid:-none}" | head -n1 || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no error box appeared"
  local old_wid=$wid
  wid=$box
  shot "$work/box.png"
  wid=$old_wid
  timeout 10 xdotool windowfocus --sync "$box" key Return || fail "could not dismiss the box"
}

case "$scenario" in
  menu_2x)
    start_display 1600x1200
    start_drill
    [ "$(xprop -id "$wid" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ] ||
      fail "title is $(xprop -id "$wid" _NET_WM_NAME)"
    expect_window_size 1280 1000
    reference 1
    expect_screen
    ;;
  count_prompt_1x)
    start_display 1024x768
    start_drill
    expect_window_size 640 500
    type_keys 1
    reference 2 1
    expect_screen
    ;;
  count_prompt_starts)
    # The count's cursor blinks from the prompt's first frame on, in every start, whether the
    # level is chosen as soon as the menu shows or after a while there.
    start_display 1024x768
    reference 2 1
    for wait_s in 0 0.7 2 3; do
      start_drill
      sleep "$wait_s"
      type_keys 1
      expect_blinking_cursor
      end_wine_session
      wait "$drill_pid" 2>/dev/null || true
    done
    ;;
  dpi96_1366|dpi120_1366|dpi144_1366|dpi96_1920|dpi120_1920|dpi144_1920)
    # Windows scaling at 100 %, 125 % and 150 % on the school laptop's screen and on a full-HD
    # one: the window opens at least as large as the picture at the monitor's scale, fitted to
    # the screen with the title bar Wine reserves at that scale (38 pixels at 150 %), at a whole
    # scale where one that large fits and sharp at a fractional one elsewhere.
    dpi=${scenario%_*}
    dpi=${dpi#dpi}
    case ${scenario#*_} in
      1366) size=1366x768 ;;
      *) size=1920x1080 ;;
    esac
    case "$size $dpi" in
      "1366x768 96") expected="640 500" ;;
      "1366x768 120") expected="800 625" ;;
      "1366x768 144") expected="934 730" ;;
      *) expected="1280 1000" ;;
    esac
    set_dpi "$dpi"
    start_display "$size"
    start_drill
    expect_window_size $expected
    reference 1
    expect_screen
    type_keys 1
    reference 2 1
    expect_screen
    ;;
  dpi_change)
    # The monitor's scale changes while the drill runs (in Settings, or on a move to another
    # monitor): the window takes the size it would open at on that scale, and back. Wine keeps
    # the title bar of 96 dpi (27 pixels): at 150 % the window fills the other 741 rows.
    start_display 1366x768
    start_drill
    expect_window_size 640 500
    reference 1
    expect_screen
    "$wine_run" "$send_dpi" 144 || fail "could not send the change of scale"
    wait_window_size 948 741
    expect_screen
    type_keys 1
    reference 2 1
    expect_screen
    "$wine_run" "$send_dpi" 96 || fail "could not send the change of scale"
    wait_window_size 640 500
    expect_screen
    ;;
  exercise)
    # An exercise before and after its key, with the set of midnight: the replay tool's --clock 0.
    start_display 1600x1200
    start_drill "$drill" --set 0
    type_keys 1 2 Return
    reference 4 1 2 '{Enter}'
    expect_screen
    type_keys x
    reference 5 1 2 '{Enter}' x
    expect_screen
    ;;
  typed_run)
    # A level, a count and two exercises typed reach the end prompt; "1" ends the program with
    # exit code 0.
    start_display 1600x1200
    start_drill
    type_keys 1 2 Return x Return x Return
    reference 8 1 2 '{Enter}' x '{Enter}' x '{Enter}'
    expect_screen 380 500
    type_keys 1
    expect_exit 0 15
    ;;
  close_at_menu)
    # The window manager's close request.
    start_display 1600x1200
    start_window_manager
    start_drill
    reference 1
    expect_screen
    wmctrl -i -c "$wid"
    expect_exit 0 15
    ;;
  close_at_count)
    # Alt+F4, which Windows turns into a close request.
    start_display 1600x1200
    start_drill
    type_keys 1
    reference 2 1
    expect_screen
    type_keys alt+F4
    expect_exit 0 15
    ;;
  beep)
    # A refused count beeps through SDL's audio: its disk driver writes the samples.
    start_display 1024x768
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="Z:$work/beep.raw"
    start_drill
    type_keys 1
    reference 2 1
    expect_screen
    [ ! -s "$work/beep.raw" ] || fail "audio was written before any beep"
    type_keys a Return
    for _ in $(seq 50); do
      [ -s "$work/beep.raw" ] && break
      sleep 0.1
    done
    [ -s "$work/beep.raw" ] || fail "no beep was written"
    ;;
  beep_without_sound)
    # No audio device (Wine with no sound card): the beeps pass in silence and the drill goes on.
    start_display 1024x768
    export SDL_AUDIODRIVER=directsound,wasapi,winmm
    start_drill
    type_keys 1 a Return 1 Return x
    reference 7 1 a '{Enter}' 1 '{Enter}' x
    expect_screen 260 280
    kill -0 "$drill_pid" 2>/dev/null || fail "the program ended"
    [ -z "$(titled_windows | grep -vx "$wid" || true)" ] || fail "a box appeared"
    ;;
  fault)
    # A fault: an error box titled like the window; dismissing it ends with exit code 1.
    start_display 1024x768
    start_drill "$faulting"
    dismiss_box
    expect_exit 1 15
    # Under Wine the program's standard error reaches the shell: the box held the drill's text.
    grep -q "続行不可能なエラーが発生しました .* \\[${fault_line}行\\]" "$work/drill.err" ||
      fail "standard error does not hold the fault text"
    ;;
  start_failure)
    # SDL cannot start its video: a box says so, and the exit code is not 0.
    start_display 1024x768
    SDL_VIDEODRIVER=none "$wine_run" "$drill" >"$work/drill.out" 2>"$work/drill.err" &
    drill_pid=$!
    children+=("$drill_pid")
    wid=
    dismiss_box
    rc=0
    for _ in $(seq 150); do
      kill -0 "$drill_pid" 2>/dev/null || break
      sleep 0.1
    done
    wait "$drill_pid" || rc=$?
    [ "$rc" != 0 ] || fail "exit code 0 after a failed start"
    ;;
  *)
    echo "unknown scenario: $scenario" >&2
    exit 2
    ;;
esac
echo "ok: $scenario"
