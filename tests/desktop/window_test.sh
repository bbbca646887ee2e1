#!/usr/bin/env bash
# Drives the desktop program's real window under a virtual X display: what it shows, pixel for
# pixel beside the replay tool's pictures, what typing with no delay does, and how it ends.
#   usage: window_test.sh SCENARIO FACTOR_DRILL FACTOR_DRILL_REPLAY FACTOR_DRILL_FAULTING FAULT_LINE
#                         [FACTOR_DRILL_STRIP]
#          window_test.sh --list   (the scenarios, one a line)
# (FAULT_LINE: the statement at which FACTOR_DRILL_FAULTING faults, the number its report names;
# FACTOR_DRILL_STRIP draws answer mode's strip off-screen for a key script.)
# Each scenario starts its own Xvfb on a free display number (and openbox where it needs a window
# manager), so scenarios run side by side. A failing scenario leaves its screenshots in
# desktop-failures/SCENARIO under the folder it ran in.
set -euo pipefail

scenario=$1
drill=${2:-}
replay=${3:-}
faulting=${4:-}
fault_line=${5:-}
strip_tool=${6:-}
title='因数分解の練習'
evidence="$PWD/desktop-failures/$scenario"
source "$(dirname "$0")/window_helpers.sh"
[ "$scenario" != --list ] || { list_scenarios "$0"; exit 0; }

run_replay() { "$replay" "$@"; }

for tool in Xvfb xdotool xmodmap xwd xwininfo xprop xclock convert compare identify openbox \
            wmctrl python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run tools/install-deps.sh test"
done

# In answer mode at 1x: waits until the window shows the replay tool's picture at wait N of
# REPLAY_KEYS with the strip that factor-drill-strip draws for STRIP_KEYS under it, pixel for
# pixel; with SKIP_FROM SKIP_TO, the window's rows from SKIP_FROM up to SKIP_TO are not compared
# (the round's time, which differs).
expect_screen_with_strip() {
  local n=$1 replay_keys=$2 strip_keys=$3 skip_from=${4:-560} skip_to=${5:-560} i differ=unknown
  # shellcheck disable=SC2086 # the keys are tokens
  reference "$n" $replay_keys
  # shellcheck disable=SC2086
  "$strip_tool" "${reference_clock:-0}" "$work/strip.png" $strip_keys || fail "no strip drawn"
  convert "$work/reference.png" "$work/strip.png" -append "$work/expected.png"
  for i in $(seq 60); do
    shot "$work/window.png"
    [ "$(window_size "$work/window.png")" = "640 560" ] ||
      fail "the window is $(window_size "$work/window.png"), not 640 x 560"
    local a b
    convert "$work/window.png" -fill black -draw "rectangle 0,$skip_from 639,$((skip_to - 1))" \
      "$work/window-masked.png"
    convert "$work/expected.png" -fill black -draw "rectangle 0,$skip_from 639,$((skip_to - 1))" \
      "$work/expected-masked.png"
    differ=$(compare -metric AE "$work/window-masked.png" "$work/expected-masked.png" null: 2>&1 ||
      true)
    [ "$differ" = 0 ] && return
    sleep 0.2
  done
  fail "the window never showed the picture and the strip (last: $differ pixels differ)"
}

# Starts PROGRAM (default: the desktop program) with ARGUMENTS and waits for its window.
start_drill() {
  local program=${1:-$drill}
  shift || true
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$program" "$@" >"$work/drill.out" \
    2>"$work/drill.err" &
  drill_pid=$!
  children+=("$drill_pid")
  wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$drill_pid" 2>/dev/null | head -n1) ||
    true
  if [ -z "$wid" ]; then
    kill -0 "$drill_pid" 2>/dev/null && echo "the program is running; windows:" >&2 &&
      xwininfo -root -tree >&2
    fail "no window appeared"
  fi
}

# Waits until the window and its frame (title bar and borders, as the window manager states
# them) lie wholly on the screen.
expect_on_screen() {
  local i x y w h left right top bottom sw sh where=unknown
  for i in $(seq 50); do
    read -r x y w h < <(window_geometry)
    read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS |
      sed -n 's/.* = //p' | tr -d ',' | grep . || echo 0 0 0 0)
    read -r sw sh < <(screen_size)
    where="window ${w}x${h} at $x,$y, frame $left $right $top $bottom, screen ${sw}x${sh}"
    if (( x - left >= 0 && y - top >= 0 && x + w + right <= sw && y + h + bottom <= sh )); then
      return
    fi
    sleep 0.2
  done
  fail "the window is not on the screen: $where"
}

# Waits until the window's title, as _NET_WM_NAME and as the legacy WM_NAME, is TITLE.
expect_title() {
  local want=$1 i name legacy
  for i in $(seq 50); do
    name=$(xprop -id "$wid" _NET_WM_NAME)
    legacy=$(LC_ALL=C.UTF-8 xprop -id "$wid" WM_NAME)
    [ "$name" = "_NET_WM_NAME(UTF8_STRING) = \"$want\"" ] &&
      [ "$legacy" = "WM_NAME(COMPOUND_TEXT) = \"$want\"" ] && return
    sleep 0.1
  done
  fail "the title is not \"$want\": $name; $legacy"
}

# Changes the screen's size at run time as xrandr does on a real display: Xvfb knows only the
# size it started with, so the new one is added as a mode first.
set_screen_size() {
  local output mode="${1}x${2}_test"
  output=$(xrandr | awk '/ connected/ { print $1; exit }')
  [ -n "$output" ] || fail "xrandr finds no output"
  xrandr --newmode "$mode" 0 "$1" "$1" "$1" "$1" "$2" "$2" "$2" "$2" 2>/dev/null || true
  xrandr --addmode "$output" "$mode" || fail "xrandr cannot add ${1}x${2}"
  xrandr --output "$output" --mode "$mode" || fail "xrandr cannot switch to ${1}x${2}"
  [ "$(screen_size)" = "$1 $2" ] || fail "the screen is $(screen_size), not $1 x $2"
}

# Voluntary context switches, that is wake-ups, of all the program's threads over SECONDS:
# prints their sum and, for each thread that woke, its name and count.
count_wakeups() {
  python3 - "$drill_pid" "$1" <<'EOF'
import glob, sys, time
pid, seconds = sys.argv[1], float(sys.argv[2])
def sample():
    counts = {}
    for status in glob.glob(f'/proc/{pid}/task/*/status'):
        try:
            fields = dict(line.split(':', 1) for line in open(status) if ':' in line)
        except OSError:
            continue
        counts[status.split('/')[4]] = (fields['Name'].strip(),
                                        int(fields['voluntary_ctxt_switches']))
    return counts
before = sample()
time.sleep(seconds)
after = sample()
total, woke = 0, []
for tid in sorted(before.keys() | after.keys()):
    name = (after.get(tid) or before[tid])[0]
    # A thread that came or went woke up to do so.
    n = after[tid][1] - before[tid][1] if tid in before and tid in after else 1
    if n > 0:
        total += n
        woke.append(f'{name}[{tid}]:{n}')
print(total, ' '.join(woke))
EOF
}

# Waits until the audio device's threads have ended, as they should once a beep has played.
wait_audio_closed() {
  local i
  for i in $(seq 50); do
    grep -qs '^SDLAudio' /proc/"$drill_pid"/task/*/comm || return 0
    sleep 0.1
  done
  fail "the audio device is still open 5 s after the beep"
}

# Passes when a stretch of 10 s passes with no wake-up at all. Up to three tries, so that one
# stray event from the window manager does not fail the test; a thread that wakes on a timer
# wakes in every one.
expect_no_wakeups() {
  local what=$1 try total detail
  for try in 1 2 3; do
    read -r total detail < <(count_wakeups 10)
    [ "$total" = 0 ] && return
    echo "note: $total wake-ups in 10 s $what: $detail" >&2
  done
  fail "the program woke $total times in 10 s $what: $detail"
}

# Holds KEY down a moment, then releases it and presses it again in one go, as xdotool does
# when a busy machine stalls it between a key's press and release: the X server sends the
# release and the new press together, which SDL takes for auto-repeat.
press_again_at_once() {
  timeout 10 xdotool windowfocus --sync "$wid" || fail "could not focus the window"
  timeout 10 python3 - "$1" <<'EOF' || fail "could not press $1 again at once"
import ctypes, sys, time
x11 = ctypes.CDLL('libX11.so.6')
xtest = ctypes.CDLL('libXtst.so.6')
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit('no display')
code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(sys.argv[1].encode()))
if code == 0:
    sys.exit('no such key')
xtest.XTestFakeKeyEvent(display, code, 1, 0)
x11.XFlush(display)
time.sleep(0.1)
for down in (0, 1, 0):
    xtest.XTestFakeKeyEvent(display, code, down, 0)
x11.XSync(display, 0)
x11.XCloseDisplay(display)
EOF
}

# Claims on the root window, as a window manager does, that one runs and makes windows full
# screen, with no window manager behind the claim: a process keeps the claim's window while the
# test runs.
claim_window_manager() {
  python3 - >"$work/claim.log" 2>&1 <<'EOF2' &
import ctypes, sys, time
x11 = ctypes.CDLL('libX11.so.6')
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
    [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit('no display')
root = x11.XDefaultRootWindow(display)
check = x11.XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0)
atom = lambda name: x11.XInternAtom(display, name.encode(), 0)
window_type, atom_type = 33, 4  # XA_WINDOW, XA_ATOM
value = (ctypes.c_long * 1)(check)
for on in (root, check):
    x11.XChangeProperty(display, on, atom('_NET_SUPPORTING_WM_CHECK'), window_type, 32, 0,
                        value, 1)
supported = (ctypes.c_long * 2)(atom('_NET_WM_STATE'), atom('_NET_WM_STATE_FULLSCREEN'))
x11.XChangeProperty(display, root, atom('_NET_SUPPORTED'), atom_type, 32, 0, supported, 2)
x11.XSync(display, 0)
print('claimed', flush=True)
time.sleep(3600)
EOF2
  children+=($!)
  local i
  for i in $(seq 50); do
    grep -qs claimed "$work/claim.log" && return
    sleep 0.1
  done
  fail "could not claim a window manager: $(cat "$work/claim.log")"
}

# A beep's samples as the disk audio driver writes them (signed 16-bit, mono): a tone of about
# 100 ms at the soft level, starting and ending quietly.
check_beep_file() {
  python3 - "$1" <<'EOF' || fail "the audio file holds no beep"
import array, sys
samples = array.array('h')
with open(sys.argv[1], 'rb') as f:
    samples.frombytes(f.read())
loud = [i for i, s in enumerate(samples) if abs(s) > 3000]
if not loud:
    sys.exit('no tone')
span = loud[-1] - loud[0]
peak = max(abs(s) for s in samples)
print(f'tone over {span} samples, peak {peak}')
if not (3000 <= span <= 6000 and peak <= 0.31 * 32767):
    sys.exit('not a soft tone of about 100 ms')
EOF
}

case "$scenario" in
  menu_1x)
    start_display 1024x768
    start_drill
    [ "$(xprop -id "$wid" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ] ||
      fail "title is $(xprop -id "$wid" _NET_WM_NAME)"
    expect_window_size 640 500
    reference 1
    expect_screen
    ;;
  menu_2x)
    start_display 1400x1100
    start_drill
    expect_window_size 1280 1000
    reference 1
    expect_screen
    # Covered by another window and uncovered, the window has lost those pixels and must draw
    # them anew; so must a window hidden and shown again.
    xclock -geometry 600x600+100+100 >/dev/null 2>&1 &
    cover=$!
    children+=("$cover")
    timeout 10 xdotool search --sync --onlyvisible --pid "$cover" >/dev/null ||
      fail "the covering window did not appear"
    kill "$cover"
    expect_screen
    xdotool windowunmap --sync "$wid"
    xdotool windowmap --sync "$wid"
    expect_screen
    ;;
  scale_with_frame)
    # 2x fits this screen exactly, but not with the window manager's title bar: 1x then.
    start_display 1290x1010
    start_window_manager
    start_drill
    expect_window_size 640 500
    reference 1
    expect_screen
    ;;
  count_prompt_3x)
    start_display 2000x1600
    start_drill
    expect_window_size 1920 1500
    type_keys 1
    reference 2 1
    expect_screen
    ;;
  count_prompt_starts)
    # The count's cursor blinks from the prompt's first frame on, in every start, whether the
    # learner chooses the level as soon as the menu shows or after a while there.
    start_display 1024x768
    reference 2 1
    for wait_s in 0 0.3 0.7 1.2 2 3; do
      start_drill
      sleep "$wait_s"
      type_keys 1
      expect_blinking_cursor
      kill "$drill_pid"
      wait "$drill_pid" 2>/dev/null || true
    done
    ;;
  fast_typing)
    # "1" at the menu and "1", "2" for the count at once: neither digit lost nor doubled.
    start_display 1400x1100
    # The full-width digit gets a key of its own first. Left to xdotool, it is put on a spare
    # key only while it is typed, and a program that reads the key press later (as a loaded
    # machine makes it) finds the key bare again and no text on it.
    xmodmap -e 'keycode any = UFF12' || fail "could not put the full-width digit on a key"
    start_drill
    type_keys 1 1 2
    reference 4 1 12
    expect_screen
    type_keys BackSpace KP_3
    reference 6 1 12 '{BS}' 3
    expect_screen
    # A full-width digit, as an input method types it, counts as its digit.
    timeout 10 xdotool windowfocus --sync "$wid" type '２' ||
      fail "could not type a full-width digit"
    reference 7 1 12 '{BS}' 3 ２
    expect_screen
    # "4" pressed again at once after a short hold is two digits, not a repeat.
    press_again_at_once 4
    reference 9 1 12 '{BS}' 3 ２ 4 4
    expect_screen
    ;;
  typed_run)
    # Level, count and two whole exercises typed at once reach the end prompt; "1" ends.
    start_display 1400x1100
    start_drill
    type_keys 1 2 Return x Return x Return
    reference 8 1 2 '{Enter}' x '{Enter}' x '{Enter}'
    expect_screen 380 500
    type_keys 1
    expect_exit 0
    ;;
  resize)
    # Resized by hand: the picture fills the window at 1.4x and 2.4x, centred with black bars;
    # F11 fills the screen (3x, whole, fills 96 % of the width) and gives the window back.
    start_display 2000x1600
    start_window_manager
    start_drill
    reference 1
    xdotool windowsize "$wid" 1000 700
    expect_screen
    xdotool windowsize "$wid" 1800 1200
    expect_screen
    type_keys F11
    sleep 0.5
    expect_window_size 2000 1600
    expect_screen
    type_keys F11
    sleep 0.5
    expect_screen
    type_keys 1
    reference 2 1
    expect_screen
    ;;
  close_at_menu)
    start_display 1400x1100
    start_window_manager
    start_drill
    reference 1
    expect_screen
    wmctrl -i -c "$wid"
    expect_exit 0
    ;;
  close_at_count)
    start_display 1400x1100
    start_window_manager
    start_drill
    type_keys 1
    reference 2 1
    expect_screen
    wmctrl -i -c "$wid"
    expect_exit 0
    ;;
  beep)
    # A count that is not a number is refused with a beep. The audio device is open only around
    # the beep: nothing is written before it, and the file stops growing after it.
    start_display 1024x768
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/beep.raw"
    start_drill
    type_keys 1
    reference 2 1
    expect_screen
    [ ! -s "$work/beep.raw" ] || fail "audio was written before any beep"
    type_keys a Return
    for _ in $(seq 30); do
      [ -s "$work/beep.raw" ] && break
      sleep 0.1
    done
    sleep 1.5
    check_beep_file "$work/beep.raw"
    before=$(stat -c %s "$work/beep.raw")
    sleep 1
    [ "$(stat -c %s "$work/beep.raw")" = "$before" ] || fail "the audio device stayed open"
    ;;
  beep_without_sound)
    # A sound system with no output device (ALSA without a sound card, as on CI): the beeps of
    # a refused count and of the answer banner pass in silence, with nothing on standard error.
    start_display 1024x768
    : >"$work/no-cards.conf"
    export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/no-cards.conf"
    start_drill
    type_keys 1 a Return 1 Return x
    reference 7 1 a '{Enter}' 1 '{Enter}' x
    expect_screen 260 280
    [ ! -s "$work/drill.err" ] || fail "the program complained without a sound device"
    ;;
  audio_vanishes)
    # The sound server goes away mid-run (PulseAudio killed) while the device is open for a beep:
    # the drill goes on silently, each key answered as before, the device is closed once the beep
    # would have played, nothing wakes after that, and the end prompt's "1" ends with 0.
    if ! command -v pulseaudio >/dev/null; then
      echo "SKIP ($scenario): pulseaudio is missing: run tools/install-deps.sh test"
      exit 0
    fi
    mkdir -p "$work/pulse"
    XDG_RUNTIME_DIR="$work/pulse" HOME="$work/pulse" pulseaudio -n --daemonize=no \
      --exit-idle-time=-1 -L module-null-sink \
      -L "module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
      >"$work/pulse.log" 2>&1 &
    pulse_pid=$!
    children+=("$pulse_pid")
    for _ in $(seq 50); do
      [ -S "$work/pulse/native" ] && break
      sleep 0.1
    done
    [ -S "$work/pulse/native" ] || fail "the sound server did not start"
    start_display 1024x768
    export SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$work/pulse/native"
    reference_clock=4321
    start_drill "$drill" --set 4321
    type_keys 1 a Return
    for _ in $(seq 50); do
      grep -qs '^SDLAudio' /proc/"$drill_pid"/task/*/comm && break
      sleep 0.1
    done
    grep -qs '^SDLAudio' /proc/"$drill_pid"/task/*/comm || fail "the beep opened no device"
    kill -9 "$pulse_pid"
    wait "$pulse_pid" 2>/dev/null || true
    type_keys 1 Return x
    reference 7 1 a '{Enter}' 1 '{Enter}' x
    expect_screen
    wait_audio_closed
    expect_no_wakeups "after the sound server went away"
    type_keys x
    reference 8 1 a '{Enter}' 1 '{Enter}' x x
    expect_screen
    type_keys 1
    expect_exit 0
    ;;
  fullscreen_1366)
    # Full screen on the common school laptop: the picture fills the height at 1.536x, each
    # evenly coloured pixel in its own colour; what changes later is drawn so too.
    start_display 1366x768
    start_window_manager
    start_drill
    reference 1
    expect_screen
    type_keys F11
    wait_window_size 1366 768
    [ "$(picture_place 1366 768)" = "191 0 983 768 0" ] ||
      fail "the picture does not fill the height: $(picture_place 1366 768)"
    expect_screen
    type_keys 1
    reference 2 1
    expect_screen
    type_keys 5
    reference 3 1 5
    expect_screen
    ;;
  fullscreen_without_window_manager)
    # A kiosk's X session with no window manager: F11 moves the window to the screen's origin and
    # sizes it to the screen, the picture follows, and F11 puts it back where it was.
    start_display 1366x768
    start_drill
    reference 1
    expect_screen
    read -r x0 y0 _ _ < <(window_geometry)
    type_keys F11
    wait_window_size 1366 768
    [ "$(window_geometry)" = "0 0 1366 768" ] || fail "full screen is at $(window_geometry)"
    expect_screen
    type_keys 1
    reference 2 1
    expect_screen
    type_keys F11
    wait_window_size 640 500
    [ "$(window_geometry)" = "$x0 $y0 640 500" ] || fail "the window came back at $(window_geometry)"
    expect_screen
    ;;
  fullscreen_not_made)
    # A window manager that says it makes windows full screen and does not: SDL takes the screen's
    # size for the window's, yet the window keeps its own, and the picture is drawn for that.
    start_display 1366x768
    claim_window_manager
    start_drill
    reference 1
    expect_screen
    type_keys F11
    sleep 0.5
    expect_window_size 640 500
    expect_screen
    type_keys 1
    reference 2 1
    expect_screen
    type_keys F11
    sleep 0.5
    expect_window_size 640 500
    expect_screen
    ;;
  small_screen_640x480)
    # Smaller than the picture with its frame: the window shrinks below 1x, all of it on the
    # screen with row 23, where the prompts are.
    start_display 640x480
    start_window_manager
    start_drill
    expect_on_screen
    reference 1
    expect_screen
    type_keys 1 2 Return x Return x Return
    reference 8 1 2 '{Enter}' x '{Enter}' x '{Enter}'
    expect_screen 360 500
    ;;
  small_screen_320x240)
    # Far smaller: the window and its title bar stay on the screen.
    start_display 320x240
    start_window_manager
    start_drill
    expect_on_screen
    ;;
  screen_shrink)
    # The screen shrinks while the drill runs (xrandr): the window fits itself again, first at a
    # smaller whole scale, then below 1x.
    start_display 2000x1600
    start_window_manager
    start_drill
    reference 1
    expect_screen
    set_screen_size 1024 768
    expect_on_screen
    expect_screen
    set_screen_size 640 480
    expect_on_screen
    expect_screen
    type_keys 1
    reference 2 1
    expect_screen
    ;;
  idle_without_sound|idle_with_sound)
    # While the drill waits for a key nothing of the program wakes, neither at the menu before any
    # beep nor at the hint line after one (a refused count beeps), with a sound system that has
    # no device and with one that has.
    start_display 1024x768
    if [ "$scenario" = idle_without_sound ]; then
      : >"$work/no-cards.conf"
      export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/no-cards.conf"
    else
      export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/beep.raw"
    fi
    start_drill
    reference 1
    expect_screen
    expect_no_wakeups "at the menu"
    type_keys 1 a Return 1 Return
    # The hint line, from the column after the exercise's numbers (which the clock chooses).
    reference 6 1 a '{Enter}' 1 '{Enter}'
    expect_screen 260 280 208 640
    wait_audio_closed
    expect_no_wakeups "at the hint line after a beep"
    ;;
  legacy_title)
    # WM_NAME, which older window managers read, decodes to the title whatever the program's
    # locale: C, Japanese in EUC-JP (built here when the system has its sources), UTF-8.
    locales=(C C.UTF-8)
    mkdir -p "$work/locale"
    if localedef -i ja_JP -f EUC-JP "$work/locale/ja_JP.EUC-JP" >/dev/null 2>&1; then
      locales+=(ja_JP.EUC-JP)
    else
      echo "note: no ja_JP.EUC-JP locale could be built; checked C and C.UTF-8 only"
    fi
    start_display 1024x768
    for locale in "${locales[@]}"; do
      settings=(LANG="$locale" LC_ALL="$locale")
      [ "$locale" != ja_JP.EUC-JP ] || settings+=(LOCPATH="$work/locale")
      start_drill env "${settings[@]}" "$drill"
      name=$(LC_ALL=C.UTF-8 xprop -id "$wid" WM_NAME)
      case "$name" in
        "WM_NAME(COMPOUND_TEXT) = \"$title\"" | "WM_NAME(STRING) = \"$title\"") ;;
        *) fail "in $locale WM_NAME is: $name" ;;
      esac
      [ "$(xprop -id "$wid" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ] ||
        fail "in $locale _NET_WM_NAME is $(xprop -id "$wid" _NET_WM_NAME)"
      kill "$drill_pid"
      wait "$drill_pid" 2>/dev/null || true
    done
    ;;
  options)
    # --help and --version answer without a window; an unknown option is refused; --mute
    # silences the beep of a refused count.
    out=$(env -u DISPLAY "$drill" --help) || fail "--help failed"
    grep -q -- '^usage: factor-drill .*--mute' <<<"$out" || fail "--help says: $out"
    out=$(env -u DISPLAY "$drill" --version) || fail "--version failed"
    grep -qx 'factor-drill [0-9][0-9.]*' <<<"$out" || fail "--version says: $out"
    rc=0
    env -u DISPLAY "$drill" --colour 2>"$work/drill.err" >/dev/null || rc=$?
    [ "$rc" = 2 ] || fail "an unknown option gave exit code $rc"
    grep -q '^factor-drill: unknown option "--colour"' "$work/drill.err" ||
      fail "no clear message for an unknown option"
    start_display 1024x768
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/beep.raw"
    start_drill "$drill" --mute
    type_keys 1 a Return
    reference 4 1 a '{Enter}'
    expect_screen
    sleep 1
    [ ! -s "$work/beep.raw" ] || fail "--mute still beeps"
    ;;
  set_and_sheet)
    # --set N stands for the clock: the board is the replay tool's with --clock N. --sheet writes
    # the same exercises, in order, as a page with their answers, without a window.
    start_display 1024x768
    reference_clock=4321
    start_drill "$drill" --set 4321
    type_keys 4 3 Return
    reference 4 4 3 '{Enter}'
    expect_screen
    env -u DISPLAY "$drill" --sheet "$work/sheet.html" --level 4 --count 3 --set 4321 ||
      fail "--sheet failed"
    "$replay" --clock 4321 4 3 '{Enter}' x x x x x >"$work/sheet-replay.json" || true
    python3 - "$work/sheet-replay.json" "$work/sheet.html" <<'PY' || fail "the sheet is not the set's"
import json, re, sys
hints = []
for line in open(sys.argv[1], encoding="utf-8"):
    wait = json.loads(line)
    row = wait.get("rows", [""] * 14)[13].replace(" ", "")
    m = re.match(r"たして(.*)、かけて(.*)となる", row)
    if m and wait["mode"] == "key":
        hints.append(m.groups())
def number(v):
    text = ("%.2f" % abs(v)).rstrip("0").rstrip(".")
    return ("\u2212" if v < 0 else "") + text
def expression(p, q):
    p, q = float(p), float(q)
    coefficient = "" if abs(p) == 1 else number(abs(p))
    return "x² %s %sx + %s" % ("\u2212" if p < 0 else "+", coefficient, number(q))
page = open(sys.argv[2], encoding="utf-8").read()
sheet = [re.sub(r"<[^>]*>", "", q) for q in re.findall(r'<span class="question">(.*?)</span>', page)]
sys.exit(0 if sheet == [expression(*h) for h in hints] and len(sheet) == 3 else 1)
PY
    rc=0
    env -u DISPLAY "$drill" --sheet "$work/sheet.html" --level 4 --count 41 --set 1 \
      2>"$work/drill.err" || rc=$?
    [ "$rc" = 2 ] && grep -q '1 から 40' "$work/drill.err" || fail "a count of 41 was not refused"
    rc=0
    env -u DISPLAY "$drill" --set 86400 2>"$work/drill.err" || rc=$?
    [ "$rc" = 2 ] && grep -q '0 to 86399' "$work/drill.err" || fail "--set 86400 was not refused"
    ;;
  answers)
    # Answer mode at 1x: the picture is the replay tool's at every wait, and the strip under it
    # the host's own drawing of the entry, the mark and the progress (-0.1 and -0.1 are right,
    # Enter on an empty entry is わからない); the round's result line
    # goes to standard output, and the round into the records file, which was damaged and is set
    # aside; --record writes the page of the rounds kept.
    [ -n "$strip_tool" ] || fail "no factor-drill-strip given"
    start_display 1280x1024
    export XDG_DATA_HOME="$work/data"
    mkdir -p "$work/data/factor-drill"
    printf 'factor-drill records 1\nround\tbroken\n' >"$work/data/factor-drill/records.txt"
    reference_clock=4321
    start_drill "$drill" --answers --set 4321
    type_keys 3 2 Return minus 0 period 3 comma 0 period 3
    expect_screen_with_strip 4 "3 2 {Enter}" "3 2 {Enter} -0.3,0.3"
    type_keys BackSpace BackSpace BackSpace BackSpace BackSpace 1 space minus period 1
    expect_screen_with_strip 4 "3 2 {Enter}" "3 2 {Enter} -0.1,-.1"
    type_keys Return
    expect_screen_with_strip 5 "3 2 {Enter} x" "3 2 {Enter} -0.1,-.1 {Enter}"
    type_keys x Return
    expect_screen_with_strip 7 "3 2 {Enter} x x x" "3 2 {Enter} -0.1,-.1 {Enter} x {Enter}"
    type_keys x
    # The end's first row holds the round's time.
    expect_screen_with_strip 8 "3 2 {Enter} x x x x" "3 2 {Enter} -0.1,-.1 {Enter} x {Enter} x" \
      500 522
    type_keys 1
    expect_exit 0
    grep -qx '因数分解の練習 3．小数 セット 4321 2問 ○1 ×1 [0-9]\{4\}-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9] [0-9]*秒' \
      "$work/drill.out" || fail "standard output holds: $(cat "$work/drill.out")"
    grep -q 'records file .* was damaged (line 2: a round has 9 fields); it is kept as' \
      "$work/drill.err" || fail "no word of the damaged records file: $(cat "$work/drill.err")"
    ls "$work/data/factor-drill/" | grep -q '^records.txt.damaged-' ||
      fail "the damaged records file was not set aside"
    grep -c '^round' "$work/data/factor-drill/records.txt" | grep -qx 1 ||
      fail "the records file holds: $(cat "$work/data/factor-drill/records.txt")"
    grep -c '^missed' "$work/data/factor-drill/records.txt" | grep -qx 1 ||
      fail "the records file holds: $(cat "$work/data/factor-drill/records.txt")"
    [ "$(stat -c %a "$work/data/factor-drill/records.txt")" = 600 ] ||
      fail "the records file is not the user's own"
    env -u DISPLAY "$drill" --record "$work/kiroku.html" || fail "--record failed"
    grep -q '<td>3．小数</td><td class="n">4321</td><td class="n">2</td><td class="n">1</td><td class="n">1</td>' \
      "$work/kiroku.html" || fail "the page does not show the round"
    ;;
  progress_title)
    # The window's title carries the round's progress during a round, with answer mode and
    # without it (where there is no strip and the window keeps the picture's size and pictures);
    # the menu, the count and the end prompt have the plain title. Enter at an empty entry is
    # わからない, so the same keys play both.
    start_display 1024x768
    export XDG_DATA_HOME="$work/data"
    reference_clock=4321
    for mode in --set --answers; do
      if [ "$mode" = --set ]; then start_drill "$drill" --set 4321; else
        start_drill "$drill" --answers --set 4321; fi
      expect_title "$title"
      type_keys 1
      expect_title "$title"
      type_keys 2 Return
      expect_title "$title　1／2"
      if [ "$mode" = --set ]; then
        expect_window_size 640 500
        reference 4 1 2 '{Enter}'
        expect_screen
      fi
      type_keys Return
      expect_title "$title　1／2"
      type_keys Return
      expect_title "$title　2／2"
      type_keys Return Return
      expect_title "$title"
      if [ "$mode" = --set ]; then
        reference 8 1 2 '{Enter}' x x x x
        expect_screen
      fi
      type_keys 9
      expect_title "$title"
      type_keys 3 1 Return
      expect_title "$title　1／1"
      kill "$drill_pid"
      wait "$drill_pid" 2>/dev/null || true
    done
    ;;
  fault)
    # A fault: the text on standard error first, then an error box titled like the window;
    # dismissing it ends the program with exit code 1.
    start_display 1024x768
    start_drill "$faulting"
    box=
    for _ in $(seq 100); do
      box=$(xwininfo -root -tree | awk -v t="\"$title\":" -v main="$(printf '0x%x' "$wid")" \
        '$2 == t && $1 != main { print $1; exit }')
      [ -n "$box" ] && break
      sleep 0.1
    done
    [ -n "$box" ] || fail "no error box appeared"
    grep -q "続行不可能なエラーが発生しました .* \\[${fault_line}行\\]" "$work/drill.err" ||
      fail "standard error does not hold the fault text before the box"
    timeout 10 xdotool windowfocus --sync "$box" key Return || fail "could not dismiss the box"
    expect_exit 1
    ;;
  no_display)
    # No display at all (SDL would fall back to drawing nowhere), and a display that is not
    # there: a message saying what failed and a non-zero exit, at once.
    rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$drill" \
      >/dev/null 2>"$work/drill.err" || rc=$?
    [ "$rc" != 0 ] && [ "$rc" != 124 ] || fail "exit code $rc without a display"
    grep -q '^factor-drill: cannot open a window: ' "$work/drill.err" || fail "no clear message"
    rc=0
    env -u WAYLAND_DISPLAY DISPLAY=:65000 SDL_VIDEODRIVER=x11 timeout 10 "$drill" \
      >/dev/null 2>"$work/drill.err" || rc=$?
    [ "$rc" != 0 ] && [ "$rc" != 124 ] || fail "exit code $rc with a missing display"
    grep -q '^factor-drill: cannot open a window: .*x11 not available' "$work/drill.err" ||
      fail "the message does not carry SDL's reason"
    ;;
  *)
    echo "unknown scenario: $scenario" >&2
    exit 2
    ;;
esac
echo "ok: $scenario"
