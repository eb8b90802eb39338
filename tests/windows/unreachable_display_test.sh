#!/usr/bin/env bash
# A display that is named but cannot be opened, X11 or Wayland, and no display at all: each is one
# line on standard error and exit 1, not Qt's page of plugin messages and an abort.
#   unreachable_display_test.sh PATH/TO/tuopora
set -uo pipefail
program=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

check() {
  local what=$1 errors status
  shift
  errors=$(env "$@" XDG_RUNTIME_DIR="$runtime" "$program" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$errors" | wc -l)" -ne 1 ]; then
    echo "unreachable_display_test: $what: exit $status, standard error:"
    printf '%s\n' "$errors"
    exit 1
  fi
  echo "ok: $what: $errors"
}

check "an X display nobody serves" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9973
check "a Wayland display nobody serves" -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=nobody
check "no display at all" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
echo "unreachable_display_test: passed"
