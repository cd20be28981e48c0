#pragma once
// Work that goes on while the windows keep handling events: a load on a worker thread, a
// save from the moment it is asked for until its file is in place. It is visible from its
// start to its end, so that whoever must not cut it short (the end of the program, the end
// of the Windows session, a test) can wait for it.

namespace runtime {

enum class WorkKind {
    Load,  // only reads: the program may end in the middle of it
    Save,  // the program ends only after it
};

// Registers work of `kind` on the calling thread for the object's lifetime.
class BackgroundWork {
public:
    explicit BackgroundWork(WorkKind kind);
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

private:
    WorkKind kind_;
    unsigned long thread_;
};

bool BackgroundWorkRunning();
bool SaveRunning();

// Blocks until no background work of any kind runs; false when `timeoutMs` passed first.
bool WaitForBackgroundWork(unsigned timeoutMs);

// Blocks until every save that runs on another thread than the caller's has ended (a save
// of the calling thread lies below the caller on its stack and cannot end meanwhile).
void WaitForSavesOnOtherThreads();

// Asks for the program to end with `exitCode` once the last save has ended: the routine
// runs then, on the thread that lets go of that save. Immediately when none runs.
void WhenNoSaveRuns(void (*routine)(int), int exitCode);

}  // namespace runtime
