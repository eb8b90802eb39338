#!/usr/bin/env bash
# Makes the Debian package, checks it with lintian (no error, no hardening warning), unpacks it
# into a throw-away root and starts the installed program there on an X server of its own: its
# window comes up, stays up, and the program ends when "Lopeta" is clicked.
#   deb_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build_dir" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/tuopora_1.3-*_amd64.deb)
echo "deb_test: made $(basename "$deb")"

report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -n "$report" ] && echo "$report"
if grep -qE '^E: |hardening' <<<"$report"; then
  echo "deb_test: lintian reports an error or a hardening warning"
  exit 1
fi

dpkg-deb -x "$deb" "$work/root"
"$(dirname "$0")/../own_x_server" -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  "$1/usr/bin/tuopora" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --name "^Tuopora 1.3$" | head -n 1)
  sleep 2
  kill -0 "$pid"  # still up
  # "Lopeta" sits at 1920..2775 x 3720..4095 twips, 15 twips to a pixel.
  xdotool mousemove --window "$window" 156 260 click 1
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid"
' bash "$work/root"
echo "deb_test: the installed program came up and ended on Lopeta"
