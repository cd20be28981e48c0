#pragma once

namespace runtime {

using ThreadRoutine = unsigned long(__stdcall*)(void*);

// Starts `routine` at once on a new thread (default stack), gives it `parameter` and lets go
// of the thread. The thread counts as background work that only reads (BackgroundWork.h)
// from this call until its routine returns. False when it could not be started.
bool StartThread(ThreadRoutine routine, void* parameter = nullptr);

}  // namespace runtime
