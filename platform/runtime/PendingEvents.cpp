#include "platform/runtime/PendingEvents.h"

#include <windows.h>

namespace runtime {

namespace {

thread_local long long lastRound = 0;
thread_local unsigned callsSinceClockRead = 0;

// GetTickCount advances in steps of about 16 ms under Wine and on Windows, too coarse
// for a gap of a few milliseconds; the performance counter is exact.
long long Now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

long long IntervalInCounts() {
    static const long long counts = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return frequency.QuadPart * kPendingEventsIntervalMs / 1000;
    }();
    return counts;
}

// Reading the clock costs little, but not nothing next to an XOR and a table lookup;
// it is read once every few calls. 64 calls of the codec take well under a microsecond.
constexpr unsigned kCallsPerClockRead = 64;

}  // namespace

void ProcessPendingEventsNow() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) break;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    lastRound = Now();
}

void ProcessPendingEvents() {
    if (++callsSinceClockRead < kCallsPerClockRead) return;
    callsSinceClockRead = 0;
    if (Now() - lastRound < IntervalInCounts()) return;
    ProcessPendingEventsNow();
}

}  // namespace runtime
