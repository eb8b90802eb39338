#!/usr/bin/env bash
# The Debian 12 package on a later release, run inside that release's root (script/root): apt
# accepts it (its dependencies are met there, Debian 13's and sid's t64 libraries through their
# Provides), it installs, and the installed program's window comes up and stays up on an X server
# of its own. The package is removed again, so that the root stays as the tests left it.
#   script/root trixie tests/package/deb_elsewhere.sh build/dist/tuopora_1.3-1_amd64.deb
set -euo pipefail
deb=$(realpath "$1")
. /etc/os-release
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --no-install-recommends xvfb xauth xdotool >/dev/null
apt-get install -y -q --no-install-recommends "$deb" >/dev/null
trap 'apt-get purge -y -q tuopora >/dev/null' EXIT
"$(dirname "$0")/../own_x_server" -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  /usr/bin/tuopora &
  pid=$!
  timeout 20 xdotool search --sync --name "^Tuopora 1.3$" >/dev/null
  sleep 2
  kill -0 "$pid"  # still up
  kill "$pid"
'
echo "deb_elsewhere: $(basename "$deb") installed and ran on ${PRETTY_NAME}"
