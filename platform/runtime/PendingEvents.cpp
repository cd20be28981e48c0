#include "platform/runtime/PendingEvents.h"

#include <windows.h>

namespace runtime {

namespace {

thread_local long long lastRound = 0;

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

// Reading the clock costs little, but much more than an XOR and a table lookup; it is
// read once every few hundred calls, which the codec gets through in well under a
// microsecond.
constexpr int kCallsPerClockRead = 256;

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

namespace detail {
void ProcessPendingEventsIfDue() {
    callsUntilClockRead.store(kCallsPerClockRead, std::memory_order_relaxed);
    if (Now() - lastRound < IntervalInCounts()) return;
    ProcessPendingEventsNow();
}
}  // namespace detail

}  // namespace runtime
