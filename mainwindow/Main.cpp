/*
 * Entry point: runs the program, then hands its exit code to the runtime's end routine.
 */
#include <windows.h>

#include "mainwindow/MainWindow.h"
#include "platform/runtime/ExitRoutines.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const int exitCode = mainwindow::ProgramMain();
    runtime::EndProgram(exitCode);
    return exitCode;
}
