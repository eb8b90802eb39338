#!/usr/bin/env bash
# The windows as a window manager sees them, on an X server of their own (Xvfb) with openbox:
# no minimise or maximise function and a fixed size, the main window's outer frame centred, its
# window class the one the desktop entry names, the About window a transient dialog of the main
# window that stays above it when the main window is clicked, its outer corner 140 px right of and
# 67 px below the main window's (2100 and 1000 twips) when it is first shown and again after the
# main window was moved, minimising and restoring the two together, Enter on a focused button
# pressing it, and "Lopeta" ending the program.
#   window_manager_test.sh PATH/TO/tuopora PATH/TO/fi.tuopora.Tuopora.desktop
set -euo pipefail
if [ "${1:-}" != "--inside-x" ]; then
  exec xvfb-run -a -n 120 -s "-screen 0 1024x768x24" "$0" --inside-x "$@"
fi
program=$2
desktop_entry=$3

fail() {
  echo "window_manager_test: $*"
  exit 1
}

# Waits until COMMAND... succeeds, for up to 10 s.
await() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  fail "gave up waiting for: $*"
}

managing() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK) == *"window id"* ]]; }
# openbox once failed to take over a fresh server within 10 s in twenty runs here: say so and try
# once more.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2; do
  openbox >"$log" 2>&1 &
  wm=$!
  trap 'kill "$wm" ${pid:-} 2>/dev/null || true; rm -f "$log"' EXIT
  for _ in $(seq 100); do managing && break; sleep 0.1; done
  managing && break
  echo "window_manager_test: openbox did not start (attempt $attempt):"
  cat "$log"
  kill "$wm" 2>/dev/null || true
done
managing || fail "no window manager"

LANG=fi_FI.UTF-8 "$program" &
pid=$!
main=$(timeout 20 xdotool search --sync --name '^Tuopora 1.3$' | head -n 1)

# (Whole outputs are tested, not piped to grep -q, which would break the pipe under pipefail.)
framed() { [[ $(xprop -id "$1" _NET_FRAME_EXTENTS) == *=* ]]; }
mapped() { [[ $(xwininfo -id "$1") == *IsViewable* ]]; }
unmapped() { [[ $(xwininfo -id "$1") == *IsUnMapped* ]]; }

# The outer top left corner of a window: its inside less the frame's left and top edges.
corner() {
  local x y extents left top
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r left _ top _ <<<"$extents"
  echo "$((x - left)) $((y - top))"
}

# No minimise or maximise function, and the minimum size equal to the maximum.
check_fixed() {
  local name=$1 window=$2 size=$3
  local motif flags functions hints
  motif=$(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
  read -r flags functions _ <<<"$motif"
  (((flags & 1) && !(functions & 0x18))) || fail "$name offers minimise or maximise ($motif)"
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  [[ $hints == *"minimum size: $size"* ]] || fail "$name: no minimum size $size"
  [[ $hints == *"maximum size: $size"* ]] || fail "$name: no maximum size $size"
  echo "ok: $name has a fixed size of $size and no minimise or maximise"
}

check_offset() {
  local m a
  read -r -a m <<<"$(corner "$main")"
  read -r -a a <<<"$(corner "$1")"
  [ $((a[0] - m[0])) -eq 140 ] && [ $((a[1] - m[1])) -eq 67 ] ||
    fail "About at ${a[*]}, main window at ${m[*]}: offset $((a[0] - m[0])),$((a[1] - m[1]))"
  echo "ok: $2, the About window's corner is 140,67 from the main window's"
}

await framed "$main"
check_fixed "the main window" "$main" "441 by 289"
# The outer frame's centre, doubled to stay in whole pixels, against the 1024x768 screen's.
read -r x y <<<"$(corner "$main")"
read -r left right top bottom <<<"$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
width=$(xwininfo -id "$main" | awk '/Width/ {print $2}')
height=$(xwininfo -id "$main" | awk '/Height/ {print $2}')
dx=$((2 * x + width + left + right - 1024)) dy=$((2 * y + height + top + bottom - 768))
((dx * dx <= 4 && dy * dy <= 4)) || fail "main window's frame not centred: off by $dx,$dy half pixels"
echo "ok: the main window's outer frame is centred"

# Task bars match a window to its launcher by the window class.
class=$(xprop -id "$main" WM_CLASS | sed 's/.*, "//; s/"$//')
grep -qx "StartupWMClass=$class" "$desktop_entry" ||
  fail "window class \"$class\" is not the desktop entry's StartupWMClass"
echo "ok: the window class $class is the desktop entry's"

# Buttons by their centres, in the form's twips over 15.
xdotool mousemove --window "$main" 100 260 click 1  # Tietoja
about=$(timeout 20 xdotool search --sync --name '^Tietoja$' | head -n 1)
await framed "$about"
await mapped "$about"
check_fixed "the About window" "$about" "153 by 160"
check_offset "$about" "first shown"
[[ $(xprop -id "$about" WM_TRANSIENT_FOR) == *"# $(printf '0x%x' "$main")" ]] ||
  fail "the About window is no transient of the main window: $(xprop -id "$about" WM_TRANSIENT_FOR)"
[[ $(xprop -id "$about" _NET_WM_WINDOW_TYPE) == *_NET_WM_WINDOW_TYPE_DIALOG* ]] ||
  fail "the About window is no dialog"
echo "ok: the About window is a dialog, transient for the main window"

# A click on the disabled main window leaves the About window mapped and above it.
xdotool mousemove --window "$main" 30 30 click 1
sleep 0.5
mapped "$about" || fail "the About window went away after a click on the main window"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
read -r -a order <<<"$stacking"
main_at=-1 about_at=-1
for i in "${!order[@]}"; do
  ((order[i] == main)) && main_at=$i
  ((order[i] == about)) && about_at=$i
done
((about_at > main_at && main_at >= 0)) || fail "the About window is not above the main window ($stacking)"
echo "ok: after a click on the main window the About window is still above it"

# Minimised and restored together, and the keyboard goes to the About window again.
xdotool windowminimize "$about"
await unmapped "$main"
await unmapped "$about"
xdotool windowactivate "$main"
await mapped "$main"
await mapped "$about"
echo "ok: the two windows are minimised and restored together"

# Enter presses the focused button: the About window's OK, then "Tietoja", where the focus returned.
xdotool key Return
await unmapped "$about"
xdotool key Return
await mapped "$about"
echo "ok: Enter pressed the About window's OK, then \"Tietoja\" again"

xdotool mousemove --window "$about" 76 144 click 1  # its OK
await unmapped "$about"
# Drag the main window by its title bar, as a user moves it.
read -r x y <<<"$(corner "$main")"
xdotool mousemove $((x + 60)) $((y + 8)) sleep 0.2 mousedown 1 sleep 0.2 \
  mousemove $((x + 40)) $((y - 10)) sleep 0.2 mousemove $((x - 90)) $((y - 110)) sleep 0.2 \
  mouseup 1 sleep 0.5
read -r nx ny <<<"$(corner "$main")"
[ "$nx $ny" != "$x $y" ] || fail "the main window did not move"
xdotool mousemove --window "$main" 100 260 click 1  # Tietoja again
await mapped "$about"
check_offset "$about" "shown again after the main window moved"
xdotool mousemove --window "$about" 76 144 click 1
await unmapped "$about"

xdotool mousemove --window "$main" 156 260 click 1  # Lopeta
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "the program ended with $?"
echo "window_manager_test: passed"
