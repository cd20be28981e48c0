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

}  // namespace

void ProcessPendingEventsNow() {
    // The program's windows are Unicode windows: taken as ANSI messages, typed characters
    // would pass through the system's ANSI code page and lose what it lacks.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) break;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    lastRound = Now();
}

void ProcessPendingEvents() {
    if (Now() - lastRound >= IntervalInCounts()) ProcessPendingEventsNow();
}

void ProcessPendingEventsUntil(const std::function<bool()>& finished) {
    while (!finished()) {
        ProcessPendingEventsNow();
        Sleep(1);
    }
}

}  // namespace runtime
