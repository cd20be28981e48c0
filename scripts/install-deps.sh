#!/bin/sh
# Installs what the build, the program and the tests need on Debian 12 (run as root).
# Packages already present are left alone, so a second run costs only the check.
set -eu
packages="cmake make g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
          wine wine64 xvfb xauth x11-utils imagemagick fonts-wqy-microhei googletest
          gcc libc6-dev"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
fi
