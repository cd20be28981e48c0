#pragma once
// The benchmarks' stand-in for the program's message loop on their UI thread.
#include <windows.h>

namespace bench {

// Handles every message that is waiting.
inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Handles messages until `done`, waking for each message or after a millisecond, as the
// program's loop sleeps until a message comes.
template <class Done>
void PumpUntil(Done done) {
    while (!done()) {
        Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    Pump();
}

}  // namespace bench
