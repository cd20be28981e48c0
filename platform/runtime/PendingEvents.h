#pragma once
#include <functional>

namespace runtime {

// Handles every window message waiting for the calling thread and returns when none is
// left or when the next one is the quit message, which stays waiting.
void ProcessPendingEventsNow();

// The same, but returns at once when the calling thread looked at its queue less than
// kPendingEventsIntervalMs ago: a look costs about 35 microseconds under Wine.
void ProcessPendingEvents();

inline constexpr unsigned kPendingEventsIntervalMs = 2;

// Event processing for a loop that works through large data step by step (the record
// file's codec, once per byte). Its countdown lives in the loop, so a step costs a
// fraction of a nanosecond; every few hundred steps it calls ProcessPendingEvents.
// On a window's thread the windows stay just as responsive as with a look after every
// step; the record file runs the codec on threads of its own, which have no windows, and
// keeps the window's thread handling events itself while it waits.
class PendingEventsPump {
public:
    void afterStep() {
        if (--stepsLeft_ > 0) return;
        stepsLeft_ = kStepsPerClockRead;
        ProcessPendingEvents();
    }

private:
    // Reading the clock costs much more than a step of the codec; a few hundred steps take
    // well under a microsecond.
    static constexpr int kStepsPerClockRead = 256;
    int stepsLeft_ = 1;  // the first step looks at once
};

// Keeps handling the calling thread's events until `finished` says so (waiting for a load
// or a write without freezing the windows).
void ProcessPendingEventsUntil(const std::function<bool()>& finished);

}  // namespace runtime
