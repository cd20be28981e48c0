#!/bin/sh
# Sets up a fresh Debian 12 machine (as root), builds the program and starts it under Wine
# on the current display (a virtual one when there is none). A screenshot of the running
# program is left in build/screenshot.png.
#
# The shipped program is the 32-bit build/ship/AccountKeeper.exe; these machines run no
# 32-bit code, so the same source built for 64-bit Windows is the one started here.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
cmake --preset ship >/dev/null && cmake --build --preset ship -j "$jobs"
cmake --preset test >/dev/null && cmake --build --preset test -j "$jobs" --target AccountKeeper
. scripts/session.sh
trap stop_session EXIT
start_display
start_wine
wine build/test/mainwindow/AccountKeeper.exe &
program=$!
sleep 4
import -window root build/screenshot.png || true
echo "screenshot: build/screenshot.png"
wait "$program"
