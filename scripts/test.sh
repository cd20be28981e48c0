#!/bin/sh
# Sets up a fresh Debian 12 machine (as root), builds both programs, and runs every test
# under Wine on a virtual display. Exits non-zero when anything fails.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-layers.sh  # a lower layer that includes a higher one fails the build
jobs="$(nproc)"
cmake --preset ship >/dev/null && cmake --build --preset ship -j "$jobs"
cmake --preset test >/dev/null && cmake --build --preset test -j "$jobs"
. scripts/session.sh
trap stop_session EXIT
start_display force
start_wine
ctest --preset test
