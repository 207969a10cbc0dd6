#!/usr/bin/env bash
# What the editor costs in a real window: the built kpstudio under an X server of its own (Xvfb,
# 1920 x 1080), driven with xdotool. CPU time is the editor process's utime + stime from
# /proc/PID/stat, memory its VmRSS and VmHWM from /proc/PID/status. Figures and goals:
#   - the share of one core over 5 s at rest: right after start-up, zoomed to 400%, in pixel editing,
#     in block mode with a selection, with the Tiles window open, and with a 30,000-tile file open
#     (goal: under 1% each);
#   - CPU per wheel scroll step and per Ctrl+wheel zoom step over the canvas of the 30,000-tile file in
#     a 1920 x 1080 window, in ground mode (as the file opens) and in block mode, beyond what the
#     editor takes at rest meanwhile (goal: a quarter of a 60 Hz frame, 4.2 ms, each);
#   - on a 255 x 255 terrain: Ctrl+A, Ctrl+C and Ctrl+V (every cell floating) in block mode, entering
#     pixel editing, Ctrl+V of an 8160 x 8160 see-through PNG there (its pixels floating) and Apply,
#     each with its CPU time and memory growth (reported only).
# A figure taken beyond the rest cost is only as exact as the rest is idle: where the editor keeps busy
# at rest, the line says it is rough, and a rough step figure does not count as met. Every editor gets fresh data and settings folders, so none sees
# another's settings or recovery copies. Exits 1 when a goal is missed, 2 when the run itself fails.
# Takes two to three minutes. Run after a Release build:
#   bench/window_cost.sh BUILD_DIR
set -euo pipefail

fail() {
  echo "window_cost: $*" >&2
  exit 2
}

[ $# -eq 1 ] || {
  echo "usage: bench/window_cost.sh BUILD_DIR" >&2
  exit 2
}
build=$(cd "$1" && pwd) || fail "no build folder $1"
editor="$build/kpstudio"
[ -x "$editor" ] || fail "no editor at $editor (build it first)"
[ -x "$build/kptool" ] || fail "no kptool at $build/kptool (build it first)"
for tool in Xvfb xdotool xclip convert python3 getconf; do
  command -v "$tool" >/dev/null || fail "$tool is missing (./test installs what the project needs)"
done

readonly rest_seconds=5     # each rest figure's window, after a second to settle
readonly steps=40           # wheel steps per figure
readonly step_pause=0.1     # between steps, so each one's redraw reaches the screen on its own
readonly poll=0.25          # how often CPU time is read while waiting for the editor to settle
readonly settle_limit=30    # seconds to wait for that
readonly rest_goal=1        # percent of a core
readonly step_goal_ms=4.2   # a quarter of a 60 Hz frame
hz=$(getconf CLK_TCK)
started=$SECONDS

work=$(mktemp -d)
xvfb_pid=""
editor_pid=""
editor_log=""
launches=0

stop_editor() {
  [ -n "$editor_pid" ] || return 0
  kill "$editor_pid" 2>/dev/null || true
  for _ in $(seq 20); do
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$editor_pid" 2>/dev/null || true
  wait "$editor_pid" 2>/dev/null || true
  editor_pid=""
}

cleanup() {
  stop_editor
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# An X server on the first display number from 90 on that nobody holds; another program may take the
# same number at the same moment, so a server that does not come up means trying the next one.
start_x() {
  local n
  for n in $(seq 90 199); do
    if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then
      continue
    fi
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if [ -S "/tmp/.X11-unix/X$n" ] && DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  fail "no X server could be started on displays :90 to :199"
}

editor_failed() {
  echo "window_cost: $*" >&2
  if [ -n "$editor_log" ] && [ -s "$editor_log" ]; then
    echo "the editor's output:" >&2
    tail -n 20 "$editor_log" >&2
  fi
  exit 2
}

now_ns() {
  date +%s%N
}

# The editor's CPU time so far, in clock ticks.
ticks() {
  local stat fields
  stat=$(cat "/proc/$editor_pid/stat" 2>/dev/null) || editor_failed "the editor ended"
  # Fields after the command name, which is in brackets: the state is the first, utime the 12th.
  read -ra fields <<<"${stat##*) }"
  [ "${fields[0]}" != Z ] || editor_failed "the editor ended"
  echo $((fields[11] + fields[12]))
}

# VmRSS and VmHWM in kB.
memory() {
  awk '/^VmRSS:/ { r = $2 } /^VmHWM:/ { h = $2 } END { print r + 0, h + 0 }' "/proc/$editor_pid/status" 2>/dev/null ||
    editor_failed "the editor ended"
}

mb() {
  awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'
}

# Starts the editor on the given file with data, settings and runtime folders of its own.
launch() {
  launches=$((launches + 1))
  local home="$work/home$launches"
  mkdir -p "$home/data" "$home/config" "$home/runtime"
  chmod 700 "$home/runtime"
  editor_log="$home/editor.log"
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
    QT_QPA_PLATFORM=xcb "$editor" "$@" >"$editor_log" 2>&1 &
  editor_pid=$!
}

# The editor's main window, once it shows at the size it starts with: sets window, left and top.
find_window() {
  local deadline=$((SECONDS + 30)) id geometry
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$editor_pid" 2>/dev/null || editor_failed "the editor ended before its window showed"
    for id in $(xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null || true); do
      geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null || true)
      if grep -qx 'WIDTH=864' <<<"$geometry" && grep -qx 'HEIGHT=498' <<<"$geometry"; then
        window=$id
        read_origin
        return 0
      fi
    done
    sleep 0.2
  done
  editor_failed "the editor's window did not show within 30 s"
}

read_origin() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$window")
  left=$(sed -n 's/^X=//p' <<<"$geometry")
  top=$(sed -n 's/^Y=//p' <<<"$geometry")
}

# The whole screen: there is no window manager, so the window is moved and sized by hand.
fill_screen() {
  local geometry
  xdotool windowmove "$window" 0 0 windowsize "$window" 1920 1080
  for _ in $(seq 50); do
    geometry=$(xdotool getwindowgeometry --shell "$window")
    if grep -qx 'WIDTH=1920' <<<"$geometry" && grep -qx 'HEIGHT=1080' <<<"$geometry"; then
      read_origin
      return 0
    fi
    sleep 0.1
  done
  editor_failed "the window did not take 1920 x 1080"
}

# Places in the window, from the layout at zoom 1: the tool buttons stand in 24-pixel steps right of
# the terrain list, the tool frames 128 pixels further, the canvas 96 pixels down.
at() {
  echo "$((left + $1)) $((top + $2))"
}
tool_button() { # COLUMN ROW
  at $((225 + 24 * $1 + 12)) $((24 * $2 + 12))
}
frame_point() { # X Y inside the "Edit terran" or "Edit Blocks" frame
  at $((225 + 128 + $1)) "$2"
}
canvas_point() { # X Y on the canvas
  at $((225 + $1)) $((96 + $2))
}

click() { # X Y
  xdotool mousemove "$1" "$2" click 1
}
# Keys go to the window under the pointer (no window manager), so the pointer rests on the canvas.
key() {
  # shellcheck disable=SC2046 # a point is two words
  xdotool mousemove $(canvas_point 300 300) key "$@"
}

# Waits until the editor's CPU time grows no faster than rest_rate (a share of one core) allows, with
# some slack, for two readings running; false after settle_limit seconds.
wait_settled() {
  local quiet=0 before after deadline=$((SECONDS + settle_limit))
  # Its callers test its status, which turns errexit off in here.
  before=$(ticks) || exit 2
  while [ "$SECONDS" -lt "$deadline" ]; do
    sleep "$poll"
    after=$(ticks) || exit 2
    if awk -v d=$((after - before)) -v r="$rest_rate" -v hz="$hz" -v p="$poll" \
      'BEGIN { exit !(d <= r * hz * p * 1.25 + 2) }'; then
      quiet=$((quiet + 1))
    else
      quiet=0
    fi
    before=$after
    if [ "$quiet" -ge 2 ]; then
      return 0
    fi
  done
  return 1
}

# After a start or a change of state: waits until the editor no longer takes most of a core. That
# allows for a rest that is not idle; anything that takes a core until done is over by then.
wait_loaded() {
  rest_rate=0.62
  wait_settled || echo "note: the editor kept busy for ${settle_limit} s after $1" >&2
}

# Sets rest_rate (a share of one core) and rest_percent from SECONDS at rest, after a second to settle.
measure_rest() { # SECONDS
  local n0 t0 n1 t1
  sleep 1
  n0=$(now_ns)
  t0=$(ticks)
  sleep "$1"
  t1=$(ticks)
  n1=$(now_ns)
  rest_rate=$(awk -v d=$((t1 - t0)) -v hz="$hz" -v ns=$((n1 - n0)) 'BEGIN { printf "%.4f", d / hz / (ns / 1e9) }')
  rest_percent=$(awk -v r="$rest_rate" 'BEGIN { printf "%.1f", 100 * r }')
}

goals=0
missed=()

# One figure with its goal: LABEL FIGURE GOAL MET(1/0) [NOTE]
goal_line() {
  local verdict=met
  goals=$((goals + 1))
  if [ "$4" != 1 ]; then
    verdict=MISSED
    missed+=("$1")
  fi
  printf '%-50s %13s  goal %-8s %-6s %s\n' "$1" "$2" "$3" "$verdict" "${5:-}"
}

memory_note() {
  local rss hwm
  read -r rss hwm < <(memory)
  echo "RSS $(mb "$rss") MB, peak $(mb "$hwm") MB"
}

# The share of one core at rest in the editor's present state, with its goal.
rest_figure() { # LABEL
  measure_rest "$rest_seconds"
  local met
  met=$(awk -v p="$rest_percent" -v g="$rest_goal" 'BEGIN { print (p < g) ? 1 : 0 }')
  goal_line "at rest: $1" "$rest_percent% core" "<${rest_goal}%" "$met" "$(memory_note)"
}

# Said after a figure taken beyond a rest cost that is not idle (percent of a core at rest given).
rough_note() { # PERCENT...
  local p
  for p in "$@"; do
    if awk -v p="$p" -v g="$rest_goal" 'BEGIN { exit !(p >= g) }'; then
      echo " rough: the editor is busy at rest"
      return 0
    fi
  done
}

# CPU per step beyond the rest cost (measured just before): one xdotool run sends the steps, then the
# editor is left until it settles. Against a rest that is not idle the figure is mostly the rest's
# noise, so it cannot show the goal met.
step_figure() { # LABEL XDOTOOL-ARGUMENTS...
  local label=$1 n0 t0 n1 t1 ms met rough note=""
  shift
  measure_rest "$rest_seconds"
  n0=$(now_ns)
  t0=$(ticks)
  xdotool "$@"
  wait_settled || note=" (CPU did not settle within ${settle_limit} s)"
  t1=$(ticks)
  n1=$(now_ns)
  ms=$(awk -v d=$((t1 - t0)) -v hz="$hz" -v r="$rest_rate" -v ns=$((n1 - n0)) -v n="$steps" \
    'BEGIN { printf "%.2f", 1000 * (d / hz - r * ns / 1e9) / n }')
  met=$(awk -v ms="$ms" -v g="$step_goal_ms" 'BEGIN { print (ms <= g) ? 1 : 0 }')
  rough=$(rough_note "$rest_percent")
  if [ -n "$rough" ]; then
    met=0
    rough="$rough, so not counted as met"
  fi
  goal_line "$label" "$ms ms/step" "${step_goal_ms} ms" "$met" \
    "($((t1 - t0)) ticks in $(awk -v ns=$((n1 - n0)) 'BEGIN { printf "%.1f", ns / 1e9 }') s, rest $rest_percent%)$note$rough"
}

# One operation's CPU time beyond the rest cost and its memory growth, reported only. The rest is
# measured before the operation, to tell when it is over, and after it: the rest of the state it leads
# to is the cost taken off.
operation() { # LABEL XDOTOOL-ARGUMENTS...
  local label=$1 n0 t0 n1 t1 rss0 hwm0 rss1 hwm1 before ms seconds note=""
  shift
  measure_rest 3
  before=$rest_percent
  read -r rss0 hwm0 < <(memory)
  n0=$(now_ns)
  t0=$(ticks)
  xdotool "$@"
  wait_settled || note=" (CPU did not settle within ${settle_limit} s)"
  t1=$(ticks)
  n1=$(now_ns)
  read -r rss1 hwm1 < <(memory)
  measure_rest 3
  ms=$(awk -v d=$((t1 - t0)) -v hz="$hz" -v r="$rest_rate" -v ns=$((n1 - n0)) \
    'BEGIN { printf "%.0f", 1000 * (d / hz - r * ns / 1e9) }')
  seconds=$(awk -v ns=$((n1 - n0)) 'BEGIN { printf "%.1f", ns / 1e9 }')
  printf '%-50s %7s ms CPU  RSS %+d MB to %d, peak %+d MB to %d  (%d ticks in %s s, rest %s%% before, %s%% after)%s%s\n' \
    "$label" "$ms" "$(mb $((rss1 - rss0)))" "$(mb "$rss1")" "$(mb $((hwm1 - hwm0)))" "$(mb "$hwm1")" \
    $((t1 - t0)) "$seconds" "$before" "$rest_percent" "$note" "$(rough_note "$before" "$rest_percent")"
}

# --- The files ---------------------------------------------------------------------------------------

cp "$(dirname "$0")/../examples/sample.kp" "$work/sample.kp"

# The 30,000-tile file the other benchmarks use (400 terrains of 40 x 40 cells).
if [ -x "$build/bench/kp_bench_tool" ]; then
  "$build/bench/kp_bench_tool" large "$work/large.kp"
else
  fail "no generator of the 30,000-tile file in $build/bench (build the benchmarks first)"
fi

# One 255 x 255 terrain over the first 2000 tiles of that file, every cell with a ground and a top tile
# and an attribute: the file's head (palette and all) is kept as the project's writer made it, with
# the counts changed.
python3 - "$work/large.kp" "$work/terrain255.kp" <<'EOF'
import random
import struct
import sys

src, out = sys.argv[1], sys.argv[2]
head_bytes, tile_bytes, tiles, side = 1088, 1024, 2000, 255
data = open(src, "rb").read()
assert data[:4] == b"KTP0" and data[1084:1088] == b"BITS"
bank = struct.unpack_from("<I", data, 8)[0]
assert bank >= tiles
first_record = head_bytes + bank * tile_bytes
assert data[first_record:first_record + 4] == b"TIL1"
type_code = data[first_record + 6]
rng = random.Random(255)
cells = side * side
ground = [rng.randrange(tiles) for _ in range(cells)]
top = [rng.randrange(tiles) for _ in range(cells)]
attributes = bytes(rng.randrange(1, 36) for _ in range(cells))
with open(out, "wb") as f:
    f.write(data[:8] + struct.pack("<II", tiles, 1) + data[16:head_bytes])
    f.write(data[head_bytes:head_bytes + tiles * tile_bytes])
    f.write(b"TIL1" + bytes([side, side, type_code, 1]))
    f.write(struct.pack("<%dh" % cells, *ground))
    f.write(struct.pack("<%dh" % cells, *top))
    f.write(attributes)
EOF
info=$("$build/kptool" info "$work/terrain255.kp") || fail "kptool cannot read the 255 x 255 terrain file"
grep -qx 'terrain 0: 255x255' <<<"$info" || fail "the 255 x 255 terrain file did not come out as meant"
sync

start_x
echo "window_cost: $editor on display $DISPLAY (1920 x 1080), $steps wheel steps a figure, rest over ${rest_seconds} s"

# --- At rest, on a small file ------------------------------------------------------------------------

launch "$work/sample.kp"
find_window
wait_loaded "start-up"
rest_figure "right after start-up (864 x 498)"

fill_screen
wait_loaded "the resize"
key ctrl+equal ctrl+equal
wait_loaded "zooming in"
rest_figure "zoomed to 400% (1920 x 1080)"

# shellcheck disable=SC2046
click $(frame_point 20 32) # the Edit button
wait_loaded "entering pixel editing"
rest_figure "in pixel editing at 400%"
stop_editor

# A second editor, so that leaving pixel editing needs no answer to a question.
launch "$work/sample.kp"
find_window
fill_screen
wait_loaded "start-up"
# shellcheck disable=SC2046
click $(tool_button 4 3) # block mode
key ctrl+a
wait_loaded "selecting every cell"
rest_figure "block mode, every cell selected"

key F3
for _ in $(seq 50); do
  if [ -n "$(xdotool search --onlyvisible --pid "$editor_pid" --name '^Tiles$' 2>/dev/null || true)" ]; then
    break
  fi
  sleep 0.1
done
[ -n "$(xdotool search --onlyvisible --pid "$editor_pid" --name '^Tiles$' 2>/dev/null || true)" ] ||
  editor_failed "F3 did not open the Tiles window"
wait_loaded "opening the Tiles window"
rest_figure "block mode, the Tiles window open (F3)"
stop_editor

# --- The 30,000-tile file: at rest, wheel scroll and zoom steps ---------------------------------------

launch "$work/large.kp"
find_window
fill_screen
wait_loaded "opening the 30,000-tile file"
# The pointer rests on the canvas from here on; its first move shows the status line once.
# shellcheck disable=SC2046
xdotool mousemove $(canvas_point 600 400)
rest_figure "the 30,000-tile file open (1920 x 1080)"

# Wheel steps are a button's press and release with no pause between (xdotool's click waits after
# each), paced by step_pause. Down and up in turn: each step scrolls by the wheel's three cells, which
# the 40-cell-high terrain leaves room for at 100%.
wheel=()
for i in $(seq "$steps"); do
  button=$((i % 2 ? 5 : 4))
  wheel+=(mousedown "$button" mouseup "$button" sleep "$step_pause")
done
# Ctrl+wheel through the zoom levels: up from 100% to 1600% and back down, four steps each way, so
# every step changes the zoom.
zoom=(keydown ctrl)
for i in $(seq 0 $((steps - 1))); do
  button=$(((i / 4) % 2 ? 5 : 4))
  zoom+=(mousedown "$button" mouseup "$button" sleep "$step_pause")
done
zoom+=(keyup ctrl)

step_figure "wheel scroll step, ground mode, 100%" "${wheel[@]}"
step_figure "Ctrl+wheel zoom step, ground mode" "${zoom[@]}"
# shellcheck disable=SC2046
click $(tool_button 4 3) # block mode, nothing selected
# shellcheck disable=SC2046
xdotool mousemove $(canvas_point 600 400)
wait_loaded "block mode"
step_figure "wheel scroll step, block mode, 100%" "${wheel[@]}"
step_figure "Ctrl+wheel zoom step, block mode" "${zoom[@]}"
echo "30,000-tile file after the steps: $(memory_note)"
stop_editor

# --- A 255 x 255 terrain: copying every cell, pixel editing (reported only) ---------------------------

launch "$work/terrain255.kp"
find_window
fill_screen
wait_loaded "opening the 255 x 255 terrain"
echo "255 x 255 terrain open: $(memory_note)"
# shellcheck disable=SC2046
click $(tool_button 4 3) # block mode
wait_loaded "block mode"
# shellcheck disable=SC2046
operation "255 x 255: Ctrl+A in block mode" mousemove $(canvas_point 300 300) key ctrl+a
# shellcheck disable=SC2046
operation "255 x 255: Ctrl+C of every cell" mousemove $(canvas_point 300 300) key ctrl+c
# shellcheck disable=SC2046
operation "255 x 255: Ctrl+V, every cell floating" mousemove $(canvas_point 300 300) key ctrl+v
key Escape # drops the floating cells, back to block mode
wait_loaded "dropping the floating cells"
# shellcheck disable=SC2046
click $(tool_button 4 0) # ground mode
wait_loaded "ground mode"
# shellcheck disable=SC2046
operation "255 x 255: entering pixel editing" mousemove $(frame_point 20 32) click 1
# Another program's see-through picture as large as the terrain's pixels, pasted to float over them.
convert -size 8160x8160 xc:none "PNG32:$work/clear8160.png" || fail "ImageMagick cannot make the picture"
# xclip stays behind as the clipboard's owner until the editor next copies.
xclip -selection clipboard -t image/png -i "$work/clear8160.png" >/dev/null 2>&1
# shellcheck disable=SC2046
operation "255 x 255: Ctrl+V of an 8160 x 8160 PNG, floating" mousemove $(canvas_point 300 300) key ctrl+v
key Escape # drops the floating pixels
wait_loaded "dropping the floating pixels"
# shellcheck disable=SC2046
operation "255 x 255: Apply with nothing drawn" mousemove $(frame_point 34 56) click 1
stop_editor

# --- Summary -----------------------------------------------------------------------------------------

echo
echo "window_cost: $((goals - ${#missed[@]})) of $goals goals met in $((SECONDS - started)) s"
if [ "${#missed[@]}" -gt 0 ]; then
  printf '  MISSED: %s\n' "${missed[@]}"
  exit 1
fi
