#!/bin/sh
# Runs the whole test suite several times in a row and prints how many runs passed, so that
# a test that fails only now and then shows up.
#   scripts/stress-test.sh [runs] [--slow]
#     runs    how many times (default 10)
#     --slow  makes the machine slow on purpose meanwhile: a background writer keeps the
#             disk busy, and every flush to disk waits 300 ms longer
# Failed runs leave their ctest output in build/stress/run-N.log.
set -eu
cd "$(dirname "$0")/.."
runs=10
slow=no
for argument in "$@"; do
    case "$argument" in
        --slow) slow=yes ;;
        *) runs="$argument" ;;
    esac
done

scripts/install-deps.sh
jobs="$(nproc)"
cmake --preset test >/dev/null && cmake --build --preset test -j "$jobs" >/dev/null
mkdir -p build/stress
rm -f build/stress/run-*.log

writer_pid=""
if [ "$slow" = yes ]; then
    gcc -shared -fPIC -O2 -o build/stress/slow-flush.so scripts/slow-flush.c -ldl
    export LD_PRELOAD="$PWD/build/stress/slow-flush.so"
    (
        while :; do
            dd if=/dev/zero of=build/stress/busy-disk bs=1M count=256 conv=fsync 2>/dev/null
            rm -f build/stress/busy-disk
        done
    ) &
    writer_pid=$!
fi

. scripts/session.sh
finish() {
    if [ -n "$writer_pid" ]; then kill "$writer_pid" 2>/dev/null || true; fi
    stop_session
    rm -f build/stress/busy-disk
}
trap finish EXIT
start_display force
start_wine

passed=0
run=1
while [ "$run" -le "$runs" ]; do
    if ctest --preset test >"build/stress/run-$run.log" 2>&1; then
        passed=$((passed + 1))
        rm -f "build/stress/run-$run.log"
        echo "run $run of $runs: passed"
    else
        echo "run $run of $runs: FAILED ($(grep -c 'Failed\|Timeout\|Exception' "build/stress/run-$run.log") tests; build/stress/run-$run.log)"
    fi
    run=$((run + 1))
done
echo "$passed of $runs runs passed${LD_PRELOAD:+ (slowed)}"
[ "$passed" -eq "$runs" ]
