#include "platform/runtime/Threads.h"

#include <windows.h>

#include <memory>

#include "platform/runtime/BackgroundWork.h"

namespace runtime {

namespace {

// The thread counts as background work from before it exists until its routine returns,
// so that nobody who waits for the work can look in between and find none.
struct ThreadStart {
    ThreadRoutine routine;
    void* parameter;
    BackgroundWork work{WorkKind::Load};
};

DWORD WINAPI RunThread(void* parameter) {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
    return start->routine(start->parameter);
}

}  // namespace

bool StartThread(ThreadRoutine routine, void* parameter) {
    auto* start = new ThreadStart{routine, parameter};
    HANDLE thread = CreateThread(nullptr, 0, RunThread, start, 0, nullptr);
    if (!thread) {
        delete start;
        return false;
    }
    CloseHandle(thread);
    return true;
}

}  // namespace runtime
