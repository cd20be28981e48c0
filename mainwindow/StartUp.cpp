#include "mainwindow/MainWindow.h"
#include "platform/runtime/ExitRoutines.h"
#include "platform/runtime/Files.h"
#include "platform/skinkit/WindowLoading.h"
#include "resources/WindowDefinitions.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

void InitGlobalData() {}

int InitStaticData() { return 0; }

int ProgramMain() {
    runtime::EnterExecutableDirectory();
    InitGlobalData();
    MainWindow program;
    runtime::RegisterExitRoutine([](void* tips) { static_cast<tipwindow::Tips*>(tips)->ReleaseTipTexts(); },
                                 &program.tips);
    InitStaticData();
    program.LoadWindow();
    skinkit::RunMessageLoop();
    // Ends while the program's state still exists: a load may still be filling its list,
    // and the exit routines release its tips.
    runtime::EndProgram(0);
    return 0;
}

void MainWindow::LoadWindow() {
    window_ = skinkit::LoadFirstWindow(resources::MainWindowDefinition(),
                                       [this](skinkit::SkinWindow& window) { OnMainWindowCreated(window); });
}

// Nothing is asked and nothing is saved: what was not saved is lost.
void MainWindow::OnCloseClick() { runtime::EndProgram(0); }

}  // namespace mainwindow
