#!/usr/bin/env bash
# The installed files are valid for the desktop: the desktop entry, and the AppStream metadata
# with everything it refers to in a staged install.
#   install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

desktop-file-validate "$source_dir/package/fi.tuopora.Tuopora.desktop"
cmake --install "$build_dir" --prefix "$stage/usr" >/dev/null
appstreamcli validate-tree --no-net "$stage"
for size in 16 32 48 64 128 256; do
  test -s "$stage/usr/share/icons/hicolor/${size}x${size}/apps/fi.tuopora.Tuopora.png"
done
test -x "$stage/usr/bin/tuopora"
echo "install_test: desktop entry, metainfo and icons are valid"
