#!/usr/bin/env bash
# A display that is named but cannot be opened, X11 or Wayland, and no display at all: each is one
# line on standard error that names what was tried (under Plasma's Wayland session, Wayland), and exit 1, not Qt's page of plugin messages
# and an abort. And a good start is left alone: a platform the user names is the one used, and
# what Qt says while starting is still printed.
#   unreachable_display_test.sh PATH/TO/tuopora
set -uo pipefail
program=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

check() {
  local what=$1 names=$2 errors status
  shift 2
  errors=$(env "$@" XDG_RUNTIME_DIR="$runtime" "$program" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$errors" | wc -l)" -ne 1 ] ||
    [[ $errors != *"$names"* ]]; then
    echo "unreachable_display_test: $what: exit $status, expected 1 line naming $names:"
    printf '%s\n' "$errors"
    exit 1
  fi
  echo "ok: $what: $errors"
}

check "an X display nobody serves" "DISPLAY=:9973" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9973
check "a Wayland display nobody serves" "WAYLAND_DISPLAY=nobody" \
  -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=nobody
check "both, X tried first" "DISPLAY=:9973" -u QT_QPA_PLATFORM DISPLAY=:9973 WAYLAND_DISPLAY=nobody \
  XDG_CURRENT_DESKTOP=GNOME
check "both under Plasma, Wayland tried first" "WAYLAND_DISPLAY=nobody" -u QT_QPA_PLATFORM \
  DISPLAY=:9973 WAYLAND_DISPLAY=nobody XDG_CURRENT_DESKTOP=ubuntu:KDE
check "an X display under Plasma without Wayland" "DISPLAY=:9973" -u QT_QPA_PLATFORM \
  -u WAYLAND_DISPLAY DISPLAY=:9973 XDG_CURRENT_DESKTOP=KDE
check "no display at all" "DISPLAY is not set" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM

# A good start: still running after a few seconds (the window stays until closed), on the
# platform the user named although an unreachable X display is set, with Qt's warning about an
# unknown style printed.
errors=$(env -u WAYLAND_DISPLAY DISPLAY=:9973 QT_QPA_PLATFORM=offscreen \
  QT_STYLE_OVERRIDE=nonexistent XDG_RUNTIME_DIR="$runtime" timeout 5 "$program" 2>&1 >/dev/null)
status=$?
if [ "$status" -ne 124 ] || [[ $errors != *"style override 'nonexistent'"* ]]; then
  echo "unreachable_display_test: a good start: exit $status, standard error:"
  printf '%s\n' "$errors"
  exit 1
fi
echo "ok: a good start on the named platform, Qt's warning printed"
echo "unreachable_display_test: passed"
