#!/bin/sh
# Runs a Windows program of the test build under Wine, in the project's own prefix.
# CMake uses this as the emulator of the x86-64 build, so ctest runs every test through it.
#
# Now and then (about once in a few hundred starts, seen right after a fresh prefix was
# made) Wine fails to start a program at all: it exits with an error after a few
# hundredths of a second and the program has printed nothing. Every test program prints
# before it does anything, so a run that failed without a byte of output never ran, and it
# is started once more; a program that ran and failed is never run again.
here="$(cd "$(dirname "$0")" && pwd)"
: "${WINEPREFIX:=$here/../build/wineprefix}"
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
for attempt in 1 2 3; do
    wine "$@" >"$output" 2>&1
    status=$?
    if [ "$status" -eq 0 ] || [ -s "$output" ]; then break; fi
    echo "wine-run.sh: $1 did not start (exit code $status, no output); starting it again" >&2
done
cat "$output"
exit "$status"
