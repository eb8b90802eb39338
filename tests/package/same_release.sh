#!/usr/bin/env bash
# The release's Debian package, made twice from the commit checked out: in other folders, at
# another time, from another working folder, with another locale, time zone and umask, it must
# come out bit for bit the same (and the source tarball with it). On a difference diffoscope
# shows where. Then the package, built on Debian 12, installs and runs on Debian 13 and sid.
#   tests/package/same_release.sh      (from the repository's root; needs root for the roots)
set -euo pipefail
cd "$(dirname "$0")/../.."
first=$PWD/build/same-release/first second=$PWD/build/same-release/second
rm -rf build/same-release
script/release --deb-only "$first"
(
  umask 0002
  export LC_ALL=POSIX TZ=Pacific/Auckland
  cd /tmp
  "$OLDPWD/script/release" --deb-only "$second"
)
if ! diff "$first/SHA256SUMS" "$second/SHA256SUMS"; then
  for made in "$first"/*; do
    name=$(basename "$made")
    cmp -s "$made" "$second/$name" || diffoscope "$made" "$second/$name" || true
  done
  echo "same_release: two builds of one commit differ" >&2
  exit 1
fi
echo "same_release: two builds of $(git rev-parse --short HEAD) give the same bytes"

deb=$(ls "$first"/tuopora_*_amd64.deb)
for release in trixie sid; do
  script/root "$release" tests/package/deb_elsewhere.sh "$deb"
done
