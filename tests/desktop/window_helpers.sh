# What the window tests of the desktop program (tests/desktop/window_test.sh) and of its Windows
# build under Wine (tests/windows/window_test.sh) share: a virtual X display and a window
# manager, screenshots of the window, the replay tool's reference pictures and the comparison of
# the two at the picture's place in a window of any size, keys, and the program's end.
#   source tests/desktop/window_helpers.sh
# The sourcing script sets `scenario` and `evidence` (where a failure leaves its screenshots) and
# defines run_replay (the replay tool, run with the arguments given) and start_drill (which sets
# `drill_pid` and `wid`); it may define before_cleanup, run as the script exits. The helpers keep
# their files in `work`, and every process started goes into `children`, ended as the script
# exits.

work=$(mktemp -d)
children=()
drill_pid=
wid=

cleanup() {
  local pid
  if declare -F before_cleanup >/dev/null; then before_cleanup; fi
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${children[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($scenario): $*" >&2
  mkdir -p "$evidence"
  cp "$work"/*.png "$work"/*.log "$evidence"/ 2>/dev/null || true
  if [ -s "$work/drill.err" ]; then
    echo "--- the program's standard error:" >&2
    cat "$work/drill.err" >&2
  fi
  exit 1
}

# The scenarios of the test script FILE: the labels of its `case "$scenario"` branches, one a
# line, so that CMake registers every scenario the script has.
list_scenarios() {
  sed -n 's/^  \([a-z0-9_|]*\))$/\1/p' "$1" | tr '|' '\n'
}

# The replay tool's picture at wait N of the given keys, as reference.png; the clock is
# `reference_clock` (0 unless set).
reference() {
  local n=$1
  shift
  rm -rf "$work/replay"
  mkdir -p "$work/replay"
  run_replay --clock "${reference_clock:-0}" --png "$work/replay" "$@" >/dev/null || true
  local file
  file=$(printf '%s/replay/wait-%04d.png' "$work" "$n")
  [ -f "$file" ] || fail "the replay tool made no picture for wait $n of: $*"
  cp "$file" "$work/reference.png"
}

# Starts Xvfb with one screen of the given size; -noreset keeps it up when its last client
# leaves, -displayfd has it pick a free display number and tell us.
start_display() {
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${1}x24" 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  children+=($!)
  local i
  for i in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# A window manager, for the close request (WM_DELETE_WINDOW) and full screen. It is taken as
# ready once it has loaded its theme and set the work area, the last steps of its start: a
# window mapped earlier may never be managed.
start_window_manager() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  children+=($!)
  local i
  for i in $(seq 100); do
    xprop -root _OB_THEME _NET_WORKAREA 2>/dev/null | grep -c ' = ' | grep -qx 2 && return
    sleep 0.1
  done
  fail "openbox did not start"
}

# The screenshot of the window's inside, exact to the pixel.
shot() { xwd -silent -id "$wid" | convert xwd:- png:"$1"; }

window_size() { identify -format '%w %h\n' "$1"; }

# Checks that the window's inside is W x H now.
expect_window_size() {
  shot "$work/window.png"
  local size
  size=$(window_size "$work/window.png")
  [ "$size" = "$1 $2" ] || fail "window is $size, expected $1 $2"
}

# The picture's place in a window of W x H as the program chooses it: "X Y WIDTH HEIGHT WHOLE".
# A whole scale where it fills at least 90 % of the side that limits the picture's size, else
# that side filled at a fractional scale.
picture_place() {
  local w=$1 h=$2 s whole=0 pw ph
  s=$(( w / 640 < h / 500 ? w / 640 : h / 500 ))
  if (( w * 500 <= h * 640 )); then
    (( s >= 1 && 10 * s * 640 >= 9 * w )) && whole=1
    pw=$w
    ph=$(( (w * 500 + 320) / 640 ))
  else
    (( s >= 1 && 10 * s * 500 >= 9 * h )) && whole=1
    ph=$h
    pw=$(( (h * 640 + 250) / 500 ))
  fi
  if (( whole )); then
    pw=$(( 640 * s ))
    ph=$(( 500 * s ))
  fi
  echo "$(( (w - pw) / 2 )) $(( (h - ph) / 2 )) $pw $ph $whole"
}

# At a fractional scale: for every pixel of the reference picture in rows Y0 up to Y1 and columns
# X0 up to X1 whose 3 x 3 neighbourhood is one colour, the window pixel under its centre must have
# exactly that colour. Prints the number of pixels that differ and the number checked.
compare_fractional() {
  local window=$1 reference=$2 y0=$3 y1=$4 x0=$5 x1=$6 px=$7 py=$8 pw=$9 ph=${10} w
  w=$(identify -format '%w' "$window")
  convert "$window" -depth 8 rgba:"$work/window.rgba"
  convert "$reference" -depth 8 rgba:"$work/reference.rgba"
  python3 - "$work/window.rgba" "$w" "$work/reference.rgba" "$y0" "$y1" "$x0" "$x1" "$px" \
    "$py" "$pw" "$ph" <<'EOF'
import array, sys
window = array.array('I')
window.frombytes(open(sys.argv[1], 'rb').read())
w = int(sys.argv[2])
ref = array.array('I')
ref.frombytes(open(sys.argv[3], 'rb').read())
y0, y1, x0, x1, px, py, pw, ph = map(int, sys.argv[4:12])
checked = wrong = 0
for y in range(max(y0, 1), min(y1, 499)):
    rows = [ref[(y + d) * 640:(y + d + 1) * 640] for d in (-1, 0, 1)]
    # Whether each pixel's row neighbours match it, in each of the three rows.
    flat = [[r[x - 1] == r[x] == r[x + 1] for x in range(1, 639)] for r in rows]
    start = (py + (2 * y + 1) * ph // 1000) * w
    for x in range(max(x0, 1), min(x1, 639)):
        c = rows[1][x]
        if not (flat[0][x - 1] and flat[1][x - 1] and flat[2][x - 1] and rows[0][x] == c and
                rows[2][x] == c):
            continue
        checked += 1
        if window[start + px + (2 * x + 1) * pw // 1280] != c:
            wrong += 1
print(wrong, checked)
EOF
}

# Waits until the window shows the reference picture as the program should place it (see
# picture_place), centred, black around it: at a whole scale pixel for pixel, at a fractional one
# as compare_fractional checks. With Y0 Y1, only the picture's rows from Y0 up to Y1 count; with
# X0 X1 too, only its columns from X0 up to X1.
expect_screen() {
  local y0=${1:-0} y1=${2:-500} x0=${3:-0} x1=${4:-640}
  local w h s=0 px py pw ph whole=1 differ=unknown checked=0 i
  for i in $(seq 60); do
    shot "$work/window.png"
    read -r w h < <(window_size "$work/window.png")
    read -r px py pw ph whole < <(picture_place "$w" "$h")
    if (( ! whole )); then
      read -r differ checked < <(compare_fractional "$work/window.png" "$work/reference.png" \
        "$y0" "$y1" "$x0" "$x1" "$px" "$py" "$pw" "$ph")
      [ "$differ" = 0 ] && [ "$checked" -gt 0 ] && return
      sleep 0.2
      continue
    fi
    s=$(( pw / 640 ))
    convert "$work/reference.png" -sample "$((s * 100))%" -background black -gravity center \
      -extent "${w}x${h}" "$work/expected.png"
    local band="$(( (x1 - x0) * s ))x$(( (y1 - y0) * s ))+$(( px + x0 * s ))+$(( py + y0 * s ))"
    convert "$work/window.png" -crop "$band" +repage "$work/window-band.png"
    convert "$work/expected.png" -crop "$band" +repage "$work/expected-band.png"
    differ=$(compare -metric AE "$work/window-band.png" "$work/expected-band.png" null: 2>&1 ||
      true)
    [ "$differ" = 0 ] && return
    sleep 0.2
  done
  if (( whole )); then
    fail "the window never showed the expected picture (last: $differ pixels differ at ${s}x)"
  fi
  fail "the window never showed the expected picture (last: $differ of $checked pixels differ" \
    "at ${pw}x${ph})"
}

# Where the window's inside is on the screen and its size, "X Y W H".
window_geometry() {
  xwininfo -id "$wid" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print x " " y " " w " " h }'
}

# Waits until the window's inside is W x H.
wait_window_size() {
  local i x y w h
  for i in $(seq 50); do
    read -r x y w h < <(window_geometry)
    [ "$w $h" = "$1 $2" ] && return
    sleep 0.1
  done
  fail "the window is ${w}x${h}, not $1 x $2"
}

# The screen's size, "W H".
screen_size() {
  xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w " " h }'
}

# Types keys with no delay between them, as a fast typist would.
type_keys() {
  timeout 10 xdotool windowfocus --sync "$wid" key --delay 0 "$@" || fail "could not type $*"
}

# Waits up to SECONDS (default 10) for the program to end and checks its exit code.
expect_exit() {
  local want=$1 i
  for i in $(seq $(( ${2:-10} * 10 ))); do
    kill -0 "$drill_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$drill_pid" 2>/dev/null && fail "the program did not end"
  local rc=0
  wait "$drill_pid" || rc=$?
  [ "$rc" = "$want" ] || fail "exit code $rc, expected $want"
}

# At the count prompt the window shows the replay tool's picture with the cursor bar under the
# typing cell (reference.png) and the same picture with the bar blinked off, and nothing else:
# screenshots every 150 ms for 2.5 s must each be one of the two, and both must be seen. The
# window is at 1x. Leaves the screenshots as blink-N.png.
expect_blinking_cursor() {
  local i shot_file differ on=0 off=0
  convert "$work/reference.png" -fill black -draw 'rectangle 168,318 175,319' \
    "$work/reference-off.png"
  compare -metric AE "$work/reference.png" "$work/reference-off.png" null: 2>/dev/null &&
    fail "the reference picture has no cursor bar at the typing cell"
  for i in $(seq -w 16); do
    shot_file="$work/blink-$i.png"
    shot "$shot_file"
    if differ=$(compare -metric AE "$shot_file" "$work/reference.png" null: 2>&1); then
      on=$((on + 1))
    elif differ=$(compare -metric AE "$shot_file" "$work/reference-off.png" null: 2>&1); then
      off=$((off + 1))
    else
      fail "screenshot $i at the count prompt is neither picture of the blink ($differ pixels differ)"
    fi
    sleep 0.15
  done
  (( on > 0 )) || fail "the cursor bar was never shown in 16 screenshots ($off without it)"
  (( off > 0 )) || fail "the cursor bar never blinked off in 16 screenshots"
}
