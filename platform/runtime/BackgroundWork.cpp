/*
 * Keeps one registry for the whole process of running loads, saves and save reports. Each entry is
 * a kind and a thread id, added by a BackgroundWork constructor and removed by its destructor.
 * Every query and wait reads the registry under one mutex, and waits wake on the condition
 * variable that each removal notifies. A routine given to WhenNoSaveRuns stays pending until the
 * last save or report leaves. The destructor that removed that entry then runs it, outside the
 * lock.
 */
#include "platform/runtime/BackgroundWork.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace runtime {

namespace {

struct Registry {
    std::mutex lock;
    std::condition_variable changed;
    // The same kind may be registered more than once on one thread. Each destructor erases one
    // matching entry.
    std::vector<std::pair<WorkKind, unsigned long>> running;  // kind and thread of each piece
    void (*whenNoSave)(int) = nullptr;
    int whenNoSaveArgument = 0;

    bool anySaveOrReport() const {
        return std::any_of(running.begin(), running.end(),
                           [](const auto& work) { return work.first != WorkKind::Load; });
    }
    bool anySaveOnOtherThread(unsigned long self) const {
        return std::any_of(running.begin(), running.end(),
                           [&](const auto& work) { return work.first == WorkKind::Save && work.second != self; });
    }
    bool anyBackgroundWork() const {
        return std::any_of(running.begin(), running.end(),
                           [](const auto& work) { return work.first != WorkKind::SaveReport; });
    }
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // used by threads until the process ends
    return *registry;
}

}  // namespace

BackgroundWork::BackgroundWork(WorkKind kind) : kind_(kind), thread_(GetCurrentThreadId()) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    r.running.emplace_back(kind_, thread_);
}

BackgroundWork::~BackgroundWork() {
    Registry& r = TheRegistry();
    void (*routine)(int) = nullptr;
    int argument = 0;
    {
        std::lock_guard<std::mutex> hold(r.lock);
        r.running.erase(std::find(r.running.begin(), r.running.end(), std::make_pair(kind_, thread_)));
        if (r.whenNoSave && !r.anySaveOrReport()) {
            // Taking the routine out clears it, so it runs once, even when more work ends later.
            routine = std::exchange(r.whenNoSave, nullptr);
            argument = r.whenNoSaveArgument;
        }
    }
    r.changed.notify_all();
    // The routine runs after the lock is released and waiters are woken. A routine that queries
    // the registry or ends the process therefore does not hold the mutex.
    if (routine) routine(argument);
}

bool BackgroundWorkRunning() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    return r.anyBackgroundWork();
}

bool SaveRunning() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    return r.anySaveOrReport();
}

bool WaitForBackgroundWork(unsigned timeoutMs) {
    Registry& r = TheRegistry();
    std::unique_lock<std::mutex> hold(r.lock);
    return r.changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return !r.anyBackgroundWork(); });
}

void WaitForSavesOnOtherThreads() {
    Registry& r = TheRegistry();
    const unsigned long self = GetCurrentThreadId();
    std::unique_lock<std::mutex> hold(r.lock);
    r.changed.wait(hold, [&] { return !r.anySaveOnOtherThread(self); });
}

void WhenNoSaveRuns(void (*routine)(int), int exitCode) {
    Registry& r = TheRegistry();
    {
        std::lock_guard<std::mutex> hold(r.lock);
        // A routine still pending from an earlier call is replaced, along with its argument.
        if (r.anySaveOrReport()) {
            r.whenNoSave = routine;
            r.whenNoSaveArgument = exitCode;
            return;
        }
    }
    routine(exitCode);
}

}  // namespace runtime
