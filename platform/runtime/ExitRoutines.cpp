#include "platform/runtime/ExitRoutines.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/runtime/BackgroundWork.h"

namespace runtime {

namespace {
std::vector<void (*)()>& Routines() {
    static std::vector<void (*)()> routines;
    return routines;
}
}  // namespace

void RegisterExitRoutine(void (*routine)()) {
    auto& routines = Routines();
    if (std::find(routines.begin(), routines.end(), routine) == routines.end()) routines.push_back(routine);
}

void ClearExitRoutines() { Routines().clear(); }

void RunExitRoutines() {
    auto routines = Routines();
    Routines().clear();
    for (auto routine : routines) routine();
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
    if (SaveRunning()) EnumThreadWindows(GetCurrentThreadId(), HideWindow, 0);
    WhenNoSaveRuns(EndNow, exitCode);
}

}  // namespace runtime
