// The end of the Windows session while the program saves.
#include "mainwindow/MainWindow.h"
#include "platform/runtime/BackgroundWork.h"

namespace mainwindow {

// Not while a save runs: Windows then shows the user the reason the save gave.
bool MainWindow::OnSessionEndAsked() { return savesRunning_ == 0; }

// The process ends as soon as this returns. A save whose next steps lie below on this
// thread's stack (a delete that waits for a load, a save that reads the list) cannot go on
// before that, so its work is done here, on the list as it stands; a write on another
// thread is waited for.
void MainWindow::OnSessionEnding() {
    if (savesRunning_ > 0) {
        records().WaitForLoadsToFinish();
        RemoveConfirmedRows();
        records().SaveListToFile(recordfile::RecordFilePath(), "----");
    }
    runtime::WaitForSavesOnOtherThreads();
}

}  // namespace mainwindow
