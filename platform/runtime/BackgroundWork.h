#pragma once
// Work that goes on while the windows keep handling events: a load on a worker thread, a
// save from the moment it is asked for until its file is in place. It is visible from its
// start to its end, so that whoever must not cut it short (the end of the program, the end
// of the Windows session, a test) can wait for it.

namespace runtime {

enum class WorkKind {
    Load,        // only reads: the program may end in the middle of it
    Save,        // the program ends only after it
    SaveReport,  // telling the user how a save went: no work in the background, but the
                 // program ends only after it too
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

// Loads and saves; a save's report is not background work.
bool BackgroundWorkRunning();
// Saves and their reports: what the end of the program waits for.
bool SaveRunning();

// Blocks until no load or save runs; false when `timeoutMs` passed first.
bool WaitForBackgroundWork(unsigned timeoutMs);

// Blocks until every save that runs on another thread than the caller's has ended (a save
// of the calling thread lies below the caller on its stack and cannot end meanwhile). A
// report that waits for the user is not waited for.
void WaitForSavesOnOtherThreads();

// Runs `routine` with `exitCode` once no save or report of one runs any more, on the thread
// that lets go of the last; at once when none runs.
void WhenNoSaveRuns(void (*routine)(int), int exitCode);

}  // namespace runtime
