#pragma once

namespace runtime {

// Handles every window message waiting for the calling thread and returns when none is
// left or when the next one is the quit message, which stays waiting.
//
// A look at the message queue costs about 35 microseconds under Wine, so callers that
// work through large data byte by byte may call this for every byte: a call that comes
// less than `kPendingEventsInterval` milliseconds after the last real round returns at
// once. The windows stay just as responsive.
void ProcessPendingEvents();

// The same without the time check: always looks at the queue.
void ProcessPendingEventsNow();

inline constexpr unsigned kPendingEventsIntervalMs = 2;

}  // namespace runtime
