#include <utility>

#include "mainwindow/MainWindow.h"
#include "mainwindow/RecordColumns.h"
#include "platform/runtime/BackgroundWork.h"
#include "platform/runtime/Texts.h"
#include "platform/runtime/Threads.h"
#include "platform/skinkit/SessionEnd.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

// Counts a save while it runs; meanwhile Windows is told why the session should not end.
class MainWindow::SaveRunning {
public:
    explicit SaveRunning(MainWindow& program) : program_(program) {
        if (program_.savesRunning_++ == 0) skinkit::BlockSessionEnd(program_.elements().window, "正在保存账号");
    }
    ~SaveRunning() {
        if (--program_.savesRunning_ == 0) skinkit::AllowSessionEnd(program_.elements().window);
    }
    SaveRunning(const SaveRunning&) = delete;
    SaveRunning& operator=(const SaveRunning&) = delete;

private:
    MainWindow& program_;
};

// Saves the list and tells the user when it could not. The program does not end before
// the user has been told.
void MainWindow::SaveRecordList() {
    runtime::BackgroundWork telling(runtime::WorkKind::SaveReport);
    const unsigned long long save = ++savesAsked_;
    recordfile::SaveResult result;
    {
        SaveRunning saving(*this);
        result = records().SaveListToFile(recordfile::RecordFilePath(), "----");
    }
    // A save asked for meanwhile ran inside this one's wait, so it has ended and told how
    // its newer list went: this one's failure is old news.
    const bool overtaken = savesAsked_ != save;
    if (!overtaken || result.outcome != recordfile::SaveResult::NotWritten) ReportSave(result);
    // A reload asked for during the save reads the file it left.
    if (savesRunning_ == 0 && std::exchange(reloadAsked_, false)) StartLoad();
}

// Removes the rows of the confirmed deletes and numbers the rest again. A reload that
// replaced the list took those rows with it.
void MainWindow::RemoveConfirmedRows() {
    if (confirmedDeletes_.empty()) return;
    skinkit::SuperListBox& list = elements().recordList;
    for (skinkit::RowId confirmed : std::exchange(confirmedDeletes_, {})) {
        if (const int row = list.RowWithId(confirmed)) {
            list.SelectRow(row, true);
            list.DeleteSelectedRows();
        }
    }
    const int rows = list.GetRowCount();
    for (int row = 1; row <= rows; ++row) list.SetCellText(row, kSerialColumn, runtime::DecimalText(row));
    list.Refresh();
}

void MainWindow::OnDeleteRecord() {
    skinkit::SuperListBox& list = elements().recordList;
    // The row that the user confirms is the one the menu was opened over; a click while
    // the command waits below must not change it.
    const skinkit::RowId confirmed = list.RowIdAt(list.CurrentRow());
    int answer = tips.ShowTip("提示：", "确定要删除吗？", "删除后无法恢复！", tipwindow::kTipIconInformation, 1, 0);
    if (answer != tipwindow::kTipOk) return;
    // From here on the delete is as good as saved: the program does not end before it is
    // saved and the user told how that went.
    runtime::BackgroundWork telling(runtime::WorkKind::SaveReport);
    {
        SaveRunning deleting(*this);
        runtime::BackgroundWork deletingWork(runtime::WorkKind::Save);
        // A load that is filling the list finishes first, so the delete and its save work
        // on the whole list.
        confirmedDeletes_.push_back(confirmed);
        records().WaitForLoadsToFinish();
        RemoveConfirmedRows();
    }
    SaveRecordList();
}

void MainWindow::OnSaveRecords() { SaveRecordList(); }

void MainWindow::StartLoad() { runtime::StartThread(recordfile::RecordFile::LoadRecordsThread, &records()); }

// A reload during a save would read the file the save has not yet replaced, and the next
// save would write that old list back.
void MainWindow::OnReload() {
    if (savesRunning_ > 0) {
        reloadAsked_ = true;
        return;
    }
    StartLoad();
}

void MainWindow::OnAddRecordMenu() { OnSideButtonClick(2); }

void MainWindow::OnRecordsLoaded(recordfile::LoadFinding finding) {
    elements().window.post([this, finding] { ReportLoad(finding); });
}

}  // namespace mainwindow
