#!/bin/sh
# Runs a Windows program of the test build under Wine, in the project's own prefix.
# CMake uses this as the emulator of the x86-64 build, so ctest runs every test through it.
here="$(cd "$(dirname "$0")" && pwd)"
: "${WINEPREFIX:=$here/../build/wineprefix}"
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
exec wine "$@"
