#pragma once
#include <atomic>

namespace runtime {

// Handles every window message waiting for the calling thread and returns when none is
// left or when the next one is the quit message, which stays waiting.
//
// A look at the message queue costs about 35 microseconds under Wine, so callers that
// work through large data byte by byte may call this for every byte: a call that comes
// less than `kPendingEventsInterval` milliseconds after the last real round returns at
// once. The windows stay just as responsive.
inline void ProcessPendingEvents();

// The same without the time check: always looks at the queue.
void ProcessPendingEventsNow();

inline constexpr unsigned kPendingEventsIntervalMs = 2;

namespace detail {
// Calls left before the clock is read again. Shared by all threads: a plain load and
// store (no locked instruction, no thread-local lookup, which costs a function call with
// MinGW), so the common call costs a nanosecond or so. Whichever thread reaches zero
// reads the clock and looks at its own queue when its own interval has passed.
inline std::atomic<int> callsUntilClockRead{0};
void ProcessPendingEventsIfDue();
}  // namespace detail

inline void ProcessPendingEvents() {
    int left = detail::callsUntilClockRead.load(std::memory_order_relaxed);
    if (left > 0) {
        detail::callsUntilClockRead.store(left - 1, std::memory_order_relaxed);
        return;
    }
    detail::ProcessPendingEventsIfDue();
}

// The same for a loop that works through large data step by step on one thread: its
// countdown lives in the loop (in a register), so a step costs a fraction of a nanosecond.
class PendingEventsPump {
public:
    void afterStep() {
        if (--stepsLeft_ > 0) return;
        stepsLeft_ = kStepsPerClockRead;
        detail::ProcessPendingEventsIfDue();
    }

private:
    static constexpr int kStepsPerClockRead = 256;
    int stepsLeft_ = 1;  // the first step looks at once
};

}  // namespace runtime
