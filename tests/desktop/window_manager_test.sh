#!/usr/bin/env bash
# The windows as a window manager sees them, on an X server of their own (Xvfb) with a D-Bus
# session of their own, under openbox, KWin, mutter or xfwm4: no minimise or maximise function
# and a fixed size, the main window's outer frame centred, its window class the one the desktop
# entry names and the entry named as KWin and GNOME Shell read it, a worked run typed in, the
# About window a transient dialog of the main window that keeps the keyboard and stays above it
# when the main window is clicked, its outer corner 140 px right of and 67 px below the main
# window's (2100 and 1000 twips) when it is first shown and again after the main window was
# moved, the About window or a message box minimised and brought back with the keyboard when the
# main window is activated as a task bar does, Enter and Escape, every way to ask for a maximised
# window leaving each window at its size, and the title bar's close control and "Lopeta" ending
# the program with exit 0.
# Under GNOME's Wayland session too: mutter as a nested Wayland compositor (or headless, with a
# remote desktop's input, where mutter has no nested mode), the program on its XWayland, as the
# program chooses there. And under Plasma's Wayland session with the program on
# KWin's XWayland, where a user who sets QT_QPA_PLATFORM=xcb puts it.
#   window_manager_test.sh openbox|kwin|kwin-wayland|mutter|mutter-wayland|xfwm4 PATH/TO/tuopora PATH/TO/fi.tuopora.Tuopora.desktop
set -euo pipefail
if [ "${1:-}" != "--inside-x" ]; then
  exec "$(dirname "$0")/../own_x_server" -s "-screen 0 1024x768x24" dbus-run-session -- "$0" --inside-x "$@"
fi
wm_name=$2
program=$3
desktop_entry=$4
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config
fail() {
  echo "window_manager_test ($wm_name): $*"
  echo "(active window: $(xprop -root _NET_ACTIVE_WINDOW), focus: $(xdotool getwindowfocus -f))"
  exit 1
}
ok() { echo "ok ($wm_name): $*"; }

# Waits until COMMAND... succeeds, for up to 10 s.
await() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  fail "gave up waiting for: $*"
}

headless=
[ "$wm_name" = mutter-wayland ] && [[ $(mutter --help 2>&1) != *--nested* ]] && headless=1
managing() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK) == *"window id"* ]]; }
# Run in the background, the window manager in place of the shell that runs this, so that the
# test ends the window manager itself.
start_wm() {
  case $wm_name in
    openbox) exec openbox ;;
    kwin) exec kwin_x11 --replace ;;
    mutter) exec mutter --replace --x11 ;;
    # GNOME's Wayland session: mutter as a Wayland compositor, nested in Xvfb at its size, its
    # XWayland the program's display.
    # Where mutter runs only headless (mutter 49 on), a hand of its own gives the input.
    mutter-wayland)
      if [ -n "$headless" ]; then
        exec python3 "$(dirname "$0")/headless_gnome.py" hand "$runtime" tuopora-wm 1024x768
      fi
      exec env MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 mutter --nested --wayland \
        --wayland-display=tuopora-wm
      ;;
    # Plasma's Wayland session: KWin as a Wayland compositor in a window of Xvfb (a copy of the
    # binary, as the installed one carries a file capability a container may refuse; KWin reads
    # its name). The session script tells the test KWin's XWayland display in session.env.
    kwin-wayland)
      mkdir -p "$runtime/bin"
      cp "$(command -v kwin_wayland)" "$runtime/bin/kwin_wayland"
      exec "$runtime/bin/kwin_wayland" --x11-display "$DISPLAY" --xwayland --socket tuopora-wm \
        --width 1024 --height 768 --no-lockscreen \
        --exit-with-session "$(dirname "$0")/kwin_session.sh"
      ;;
    xfwm4) exec xfwm4 --replace --compositor=off ;;
    *) fail "unknown window manager" ;;
  esac
}
# A user's hand: the pointer and the keyboard of the X server the test runs in. Under a nested
# compositor that is the compositor's input, which it passes on to its XWayland, title bars and
# keys included.
input=("DISPLAY=$DISPLAY" "XAUTHORITY=${XAUTHORITY:-}")
hand() {
  if [ -n "$headless" ]; then
    local answer
    echo "$*" >"$runtime/hand.in"
    read -r answer <"$runtime/hand.out"
    [ "$answer" = ok ] || fail "hand $*: $answer"
  else
    env "${input[@]}" xdotool "$@"
  fi
}
# A point of a window, in the screen's coordinates (the nested compositor fills the X screen).
at() {
  xwininfo -id "$1" |
    awk -v x="$2" -v y="$3" '/Absolute upper-left X/ {ax = $4} /Absolute upper-left Y/ {ay = $4}
                             END {print ax + x, ay + y}'
}
# Moves the test onto the nested compositor's XWayland, once the compositor has started it.
on_xwayland() {
  local display authority
  if [ "$wm_name" = kwin-wayland ]; then
    [ -f "$runtime/session.env" ] || return 1
    display=$(sed -n 's/^DISPLAY=//p' "$runtime/session.env")
    authority=$(sed -n 's/^XAUTHORITY=//p' "$runtime/session.env")  # none, here
  else
    display=$(grep -o 'Using public X11 display :[0-9]*' "$log" | grep -o ':[0-9]*$') || return 1
    authority=$(ls "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
    [ -n "$authority" ] || return 1
  fi
  [ -n "$display" ] || return 1
  export DISPLAY=$display XAUTHORITY=$authority
}

# --- The window manager and the program

# Starts the window manager and waits until it manages the screen. One once failed to take over
# a fresh server within 10 s in twenty runs here: say so and try once more.
log=$runtime/wm.log
start_window_manager() {
  trap 'rm -rf "$runtime"' EXIT
  for attempt in 1 2; do
    start_wm >"$log" 2>&1 &
    wm=$!
    trap 'kill "$wm" ${pid:-} 2>/dev/null || true; rm -rf "$runtime"' EXIT
    if [[ $wm_name == *-wayland ]]; then
      for _ in $(seq 200); do on_xwayland && break; sleep 0.1; done
    fi
    for _ in $(seq 200); do managing && break; sleep 0.1; done
    managing && break
    echo "window_manager_test: $wm_name did not start (attempt $attempt):"
    cat "$log"
    kill "$wm" 2>/dev/null || true
  done
  managing || fail "no window manager"
}

start_program() {
  if [ "$wm_name" = mutter-wayland ]; then
    WAYLAND_DISPLAY=tuopora-wm XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
      LANG=fi_FI.UTF-8 "$program" &
  elif [ "$wm_name" = kwin-wayland ]; then
    WAYLAND_DISPLAY=tuopora-wm XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE \
      QT_QPA_PLATFORM=xcb LANG=fi_FI.UTF-8 "$program" &
  else
    env -u WAYLAND_DISPLAY LANG=fi_FI.UTF-8 "$program" &
  fi
  pid=$!
  main=$(timeout 20 xdotool search --sync --all --pid "$pid" --name '^Tuopora 1.3$' | head -n 1)
}
# Waits up to 10 s for the program to end, and fails unless it ended with 0.
ended() {
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null &&
    fail "the program did not end after $1 (the main window: $(xwininfo -id "$main" 2>&1 | grep -E 'Map State|Absolute|error' | tr -s ' \n' ' '))"
  wait "$pid" || fail "the program ended with $? after $1"
  pid=
}

# --- What the test asks of the windows

# (Whole outputs are tested, not piped to grep -q, which would break the pipe under pipefail.)
framed() { [[ $(xprop -id "$1" _NET_FRAME_EXTENTS) == *=* ]]; }
mapped() { [[ $(xwininfo -id "$1") == *IsViewable* ]]; }
unmapped() { [[ $(xwininfo -id "$1") == *IsUnMapped* ]]; }
gone() { [[ $(xwininfo -id "$1" 2>&1) != *IsViewable* ]]; }  # unmapped or destroyed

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
  ok "$name has a fixed size of $size and no minimise or maximise"
}

check_offset() {
  local m a
  read -r -a m <<<"$(corner "$main")"
  read -r -a a <<<"$(corner "$1")"
  [ $((a[0] - m[0])) -eq 140 ] && [ $((a[1] - m[1])) -eq 67 ] ||
    fail "About at ${a[*]}, main window at ${m[*]}: offset $((a[0] - m[0])),$((a[1] - m[1]))"
  ok "$2, the About window's corner is 140,67 from the main window's"
}

# Whether the main window's outer frame is centred on the 1024x768 screen, within a pixel: the
# program moves it there once the window manager has framed it. Says how far off it is.
centred() {
  local x y left right top bottom width height dx dy
  read -r x y <<<"$(corner "$main")"
  read -r left right top bottom <<<"$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  width=$(xwininfo -id "$main" | awk '/Width/ {print $2}')
  height=$(xwininfo -id "$main" | awk '/Height/ {print $2}')
  # The centres, doubled to stay in whole pixels.
  dx=$((2 * x + width + left + right - 1024)) dy=$((2 * y + height + top + bottom - 768))
  off="$dx,$dy half pixels"
  ((dx * dx <= 4 && dy * dy <= 4))
}

# The keyboard is the About window's, as the window manager and X see it.
has_keyboard() {
  [[ $(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//') == "$(printf '0x%x' "$1")" ]] &&
    (($(xdotool getwindowfocus -f) == $1))
}
# What a task bar does when its entry for the main window is clicked.
activate() { xdotool windowactivate "$1" 2>/dev/null || true; }
# The size of a window's inside.
size() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
# A window that asks for a fixed size keeps it when maximised by the window manager's means: a
# _NET_WM_STATE request (a title bar button, a menu, a key), the window manager's own key, and a
# double click on the title bar.
check_maximise() {
  local name=$1 window=$2 want
  want=$(size "$window")
  wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
  sleep 1
  [ "$(size "$window")" = "$want" ] || fail "$name maximised by a request: $(size "$window")"
  wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
  activate "$window"
  await has_keyboard "$window"
  hand key super+Up
  sleep 1
  [ "$(size "$window")" = "$want" ] || fail "$name maximised by Super+Up: $(size "$window")"
  read -r x y <<<"$(corner "$window")"
  hand mousemove $((x + 40)) $((y + 8)) click --repeat 2 --delay 80 1
  sleep 1
  [ "$(size "$window")" = "$want" ] || fail "$name maximised by a double click: $(size "$window")"
  kill -0 "$pid" || fail "the program ended when $name was maximised"
  mapped "$window" || fail "$name went away when maximised"
  ok "$name keeps its size $want when maximised, by request, key and double click"
}
# The workspace a window is on.
desktop_of() { xprop -id "$1" _NET_WM_DESKTOP | sed -n 's/.* = //p'; }
on_desktop() { [ "$(desktop_of "$1")" = "$2" ]; }
# Moves WINDOW to the second workspace and back: OTHER must follow it each way.
there_and_back() {
  local desktop
  for desktop in 1 0; do
    wmctrl -i -r "$1" -t "$desktop"
    await on_desktop "$1" "$desktop"
    await on_desktop "$2" "$desktop"
  done
}
# The message box's window, while one is shown.
message_box() {
  local window
  for window in $(xdotool search --onlyvisible --all --pid "$pid" --name '^Tuopora 1.3$'); do
    ((window != main)) && echo "$window" && return 0
  done
  return 1
}

# --- The steps, each what a user does and what must follow; they run in the order at the end,
# each from where the one before left the windows. Buttons and boxes are found by their centres,
# in the form's twips over 15.

# The main window has a fixed size and its outer frame is centred.
main_window_fixed_and_centred() {
  await framed "$main"
  check_fixed "the main window" "$main" "441 by 289"
  for _ in $(seq 100); do centred && break; sleep 0.1; done
  centred || fail "main window's frame not centred: off by $off"
  ok "the main window's outer frame is centred"
}

# Task bars match a window to its launcher by the window class, KWin and GNOME Shell by a name.
window_names_its_desktop_entry() {
  class=$(xprop -id "$main" WM_CLASS | sed 's/.*, "//; s/"$//')
  grep -qx "StartupWMClass=$class" "$desktop_entry" ||
    fail "window class \"$class\" is not the desktop entry's StartupWMClass"
  entry=$(basename "$desktop_entry" .desktop)
  for property in _KDE_NET_WM_DESKTOP_FILE _GTK_APPLICATION_ID; do
    [[ $(xprop -id "$main" $property) == *"= \"$entry\"" ]] ||
      fail "the main window's $property is not $entry: $(xprop -id "$main" $property)"
  done
  ok "the window class $class is the desktop entry's, which the window names"
}

# A worked run typed in (row 1 of the list for an 80 kg man after two hours): "OK" shows no box.
worked_run() {
  hand mousemove $(at "$main" 128 161) click 1 type 80  # Paino
  hand mousemove $(at "$main" 128 185) click 1 type 2   # JAika
  hand mousemove $(at "$main" 126 206) click 1          # Mies
  hand mousemove $(at "$main" 234 46) click 1           # Valmis
  hand key Tab Down Down                                   # the list, its row 1
  hand mousemove $(at "$main" 44 260) click 1           # OK
  sleep 1
  [ "$(xdotool search --all --pid "$pid" --name '^Tuopora 1.3$' | wc -l)" -eq 1 ] || fail "the worked run showed a box"
  ok "a worked run computes without a message"
}

# The About window shown now: each showing is an X window of its own, as the one before is
# destroyed once it has gone.
find_about() {
  about=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Tietoja$' |
    head -n 1)
}

# "Tietoja" shows the About window: fixed, beside the main window, a dialog transient for it.
about_window_shown() {
  hand mousemove $(at "$main" 100 260) click 1  # Tietoja
  find_about
  await framed "$about"
  await mapped "$about"
  check_fixed "the About window" "$about" "153 by 160"
  check_offset "$about" "first shown"
  [[ $(xprop -id "$about" WM_TRANSIENT_FOR) == *"# $(printf '0x%x' "$main")" ]] ||
    fail "the About window is no transient of the main window: $(xprop -id "$about" WM_TRANSIENT_FOR)"
  [[ $(xprop -id "$about" _NET_WM_WINDOW_TYPE) == *_NET_WM_WINDOW_TYPE_DIALOG* ]] ||
    fail "the About window is no dialog"
  ok "the About window is a dialog, transient for the main window"
}

# A click on the disabled main window leaves the About window mapped, above it and with the
# keyboard.
about_window_kept_above() {
  await has_keyboard "$about"
  hand mousemove $(at "$main" 30 30) click 1
  sleep 1
  mapped "$about" || fail "the About window went away after a click on the main window"
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  read -r -a order <<<"$stacking"
  main_at=-1 about_at=-1
  for i in "${!order[@]}"; do
    ((order[i] == main)) && main_at=$i
    ((order[i] == about)) && about_at=$i
  done
  ((about_at > main_at && main_at >= 0)) || fail "the About window is not above the main window ($stacking)"
  await has_keyboard "$about"
  ok "after a click on the main window the About window is still above it, with the keyboard"
}

# Minimised (the window managers that offer no minimise control may refuse), then the main window
# activated as a task bar does: the About window is back, with the keyboard.
about_window_minimised() {
  xdotool windowminimize "$about"
  sleep 1
  # Never the About window back alone while the main window is down: its "OK" would then leave
  # nothing of the program on screen (KWin minimised the main window with it and gave it the
  # keyboard, and the About window was back within half a second).
  if unmapped "$main"; then
    sleep 1
    unmapped "$about" || fail "the About window came back alone while the main window is minimised"
    ok "minimised, the About window took the main window down with it, and both stay down"
  fi
  activate "$main"
  await mapped "$main"
  await mapped "$about"
  await has_keyboard "$about"
  ok "a minimised About window is back with the keyboard when the main window is activated"
}

# The About window moved alone to another workspace (xfwm4's window menu does that; wmctrl asks
# as a pager does): the two end on one workspace (openbox and mutter move both; xfwm4 moves the
# dialog alone, and then kept showing it where it was, so the program asks for it back). The main
# window moved takes the About window with it, there and back. Then the main window activated as
# a user would: the About window has the keyboard.
same_desktop() { [ "$(desktop_of "$about")" = "$(desktop_of "$main")" ]; }
workspaces() {
  desktops=$(xprop -root _NET_NUMBER_OF_DESKTOPS | sed -n 's/.* = //p')
  if [ "${desktops:-1}" -gt 1 ] && [ -n "$(desktop_of "$about")" ]; then
    wmctrl -i -r "$about" -t 1
    sleep 1
    await same_desktop
    there_and_back "$main" "$about"
    activate "$main"
    await mapped "$about"
    await has_keyboard "$about"
    ok "the About window moved alone is back with the main window, which takes it there and back"
  fi
}

# Enter presses the focused button: the About window's OK, then "Tietoja", where the focus
# returned; Escape does what OK does.
enter_and_escape() {
  hand key Return
  await gone "$about"
  hand key Return
  find_about
  await mapped "$about"
  await has_keyboard "$about"
  hand key Escape
  await gone "$about"
  ok "Enter pressed the About window's OK, then \"Tietoja\" again; Escape closed it"
}

# The main window dragged by its title bar, as a user moves it: "Tietoja" puts the About window
# beside it again. Then each window keeps its size whatever way it is maximised.
main_window_moved_and_maximised() {
  read -r x y <<<"$(corner "$main")"
  hand mousemove $((x + 60)) $((y + 8)) sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove $((x + 40)) $((y - 10)) sleep 0.2 mousemove $((x - 90)) $((y - 110)) sleep 0.2 \
    mouseup 1 sleep 0.5
  read -r nx ny <<<"$(corner "$main")"
  [ "$nx $ny" != "$x $y" ] || fail "the main window did not move from $x $y ($(xprop -id "$main" _NET_FRAME_EXTENTS))"
  hand mousemove $(at "$main" 100 260) click 1  # Tietoja again
  find_about
  await mapped "$about"
  check_offset "$about" "shown again after the main window moved"
  check_maximise "the About window" "$about"
  hand mousemove $(at "$about" 76 144) click 1 # its OK
  await gone "$about"
  check_maximise "the main window" "$main"
}

# A message box ("Täytä tiedot!" once the weight is cleared): a modal transient of the main
# window; minimised, it is back with the keyboard when the main window is activated.
message_box_held() {
  hand mousemove $(at "$main" 128 161) click 1 key ctrl+a BackSpace
  hand mousemove $(at "$main" 44 260) click 1  # OK
  await message_box >/dev/null
  box=$(message_box)
  await framed "$box"
  [[ $(xprop -id "$box" WM_TRANSIENT_FOR) == *"# $(printf '0x%x' "$main")" ]] ||
    fail "the message box is no transient of the main window"
  await has_keyboard "$box"
  # A click on the blocked main window leaves the keyboard with the box (KWin 5 kept the main
  # window active, the box drawn inactive).
  hand mousemove $(at "$main" 30 30) click 1
  sleep 1
  await has_keyboard "$box"
  ok "after a click on the main window the message box keeps the keyboard"
  xdotool windowminimize "$box"
  sleep 1
  activate "$main"
  await mapped "$main"
  await mapped "$box"
  await has_keyboard "$box"
  ok "a minimised message box is back with the keyboard when the main window is activated"
  check_maximise "the message box" "$box"
  hand key Return
  await gone "$box"
  await has_keyboard "$main"
  ok "Enter closed the message box"
}

# The title bar's close control on the About window hands control back; on the main window it
# ends the program.
close_controls() {
  hand mousemove $(at "$main" 100 260) click 1  # Tietoja
  find_about
  await mapped "$about"
  wmctrl -i -c "$about"
  await gone "$about"  # Qt 6 lets a closed window's X window go
  await has_keyboard "$main"
  wmctrl -i -c "$main"
  ended "the main window's close control"
  ok "the close controls closed the About window, then ended the program"
}

# "Lopeta" ends a program started afresh.
lopeta() {
  start_program
  await framed "$main"
  await centred  # a click sent before the program moves its window lands beside the window
  await has_keyboard "$main"
  hand mousemove $(at "$main" 156 260) click 1  # Lopeta
  ended "\"Lopeta\""
}

# --- The scenario: the steps in turn, each named in the log as it starts.
start_window_manager
start_program
for step in \
  main_window_fixed_and_centred \
  window_names_its_desktop_entry \
  worked_run \
  about_window_shown \
  about_window_kept_above \
  about_window_minimised \
  workspaces \
  enter_and_escape \
  main_window_moved_and_maximised \
  message_box_held \
  close_controls \
  lopeta; do
  echo "-- ($wm_name) $step"
  "$step"
done
echo "window_manager_test ($wm_name): passed"
