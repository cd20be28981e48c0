#include "platform/runtime/Threads.h"

#include <windows.h>

namespace runtime {

bool StartThread(ThreadRoutine routine) {
    HANDLE thread = CreateThread(nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(routine), nullptr, 0, nullptr);
    if (!thread) return false;
    CloseHandle(thread);
    return true;
}

}  // namespace runtime
