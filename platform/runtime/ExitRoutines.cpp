/*
 * Keeps an ordered, duplicate-free list of exit routines for the whole process and ends the
 * program through them. While a save or report is registered, the end is put off until the last
 * one leaves, and the windows are hidden meanwhile.
 */
#include "platform/runtime/ExitRoutines.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/runtime/BackgroundWork.h"

namespace runtime {

namespace {

struct ExitRoutine {
    void (*routine)(void*);
    void* context;
    bool operator==(const ExitRoutine&) const = default;
};

std::vector<ExitRoutine>& Routines() {
    static std::vector<ExitRoutine> routines;
    return routines;
}

}  // namespace

void RegisterExitRoutine(void (*routine)(void* context), void* context) {
    auto& routines = Routines();
    const ExitRoutine added{routine, context};
    if (std::find(routines.begin(), routines.end(), added) == routines.end()) routines.push_back(added);
}

void ClearExitRoutines() { Routines().clear(); }

void RunExitRoutines() {
    // The list is copied and cleared before any routine runs. A routine that registers another or
    // ends the program again then cannot change the vector being walked or run the list twice.
    auto routines = Routines();
    Routines().clear();
    for (const ExitRoutine& exit : routines) exit.routine(exit.context);
}

namespace {

void EndNow(int exitCode) {
    RunExitRoutines();
    ExitProcess(static_cast<UINT>(exitCode));
}

BOOL CALLBACK HideWindow(HWND window, LPARAM) {
    ShowWindow(window, SW_HIDE);
    return TRUE;
}

}  // namespace

void EndProgram(int exitCode) {
    // Only this thread's windows are hidden, so the program looks closed while it waits for the
    // save.
    if (SaveRunning()) EnumThreadWindows(GetCurrentThreadId(), HideWindow, 0);
    WhenNoSaveRuns(EndNow, exitCode);
}

}  // namespace runtime
