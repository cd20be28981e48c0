#include <windows.h>

#include "mainwindow/MainWindow.h"
#include "platform/runtime/ExitRoutines.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    runtime::EndProgram(mainwindow::ProgramMain());
}
