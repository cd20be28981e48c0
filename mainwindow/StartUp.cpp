#include <windows.h>

#include "mainwindow/MainWindow.h"
#include "platform/runtime/ExitRoutines.h"
#include "platform/runtime/Files.h"
#include "platform/skinkit/WindowLoading.h"
#include "resources/WindowDefinitions.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

namespace {
void InitialiseRuntime() { SetCurrentDirectoryA(runtime::ExecutableDirectory().c_str()); }
}  // namespace

void InitGlobalData() {}

int InitStaticData() { return 0; }

int ProgramMain() {
    InitialiseRuntime();
    InitGlobalData();
    runtime::RegisterExitRoutine([](void* tips) { static_cast<tipwindow::Tips*>(tips)->ReleaseTipTexts(); }, &Tips());
    InitStaticData();
    const auto mainWindow = skinkit::LoadFirstWindow(resources::MainWindowDefinition(), OnMainWindowCreated);
    skinkit::RunMessageLoop();
    // Ends while the window still exists: a load may still be filling its list.
    runtime::EndProgram(0);
    return 0;
}

// Nothing is asked and nothing is saved: what was not saved is lost.
void OnCloseClick() { runtime::EndProgram(0); }

}  // namespace mainwindow
