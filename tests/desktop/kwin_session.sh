#!/bin/sh
# The session a test's KWin starts as a Wayland compositor (kwin_wayland --exit-with-session):
# it writes the environment KWin gives its clients, XWayland's DISPLAY among it, to
# $XDG_RUNTIME_DIR/session.env for the test to read, and stays until KWin ends.
env >"$XDG_RUNTIME_DIR/session.env.part" &&
  mv "$XDG_RUNTIME_DIR/session.env.part" "$XDG_RUNTIME_DIR/session.env"
exec sleep 100000
