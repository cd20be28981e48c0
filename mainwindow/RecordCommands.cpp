#include "mainwindow/MainWindow.h"
#include "mainwindow/RecordColumns.h"
#include "platform/runtime/BackgroundWork.h"
#include "platform/runtime/Texts.h"
#include "platform/runtime/Threads.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

// Saves the list and tells the user when it could not. The program does not end before
// the user has been told.
void MainWindow::SaveRecordList() {
    runtime::BackgroundWork telling(runtime::WorkKind::SaveReport);
    ReportSave(records().SaveListToFile(recordfile::RecordFilePath(), "----"));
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
        runtime::BackgroundWork deleting(runtime::WorkKind::Save);
        // A load that is filling the list finishes first, so the delete and its save work
        // on the whole list. A load that replaced the list took the confirmed row with it.
        records().WaitForLoadsToFinish();
        if (const int row = list.RowWithId(confirmed)) {
            list.SelectRow(row, true);
            list.DeleteSelectedRows();
        }
        const int rows = list.GetRowCount();
        for (int row = 1; row <= rows; ++row) list.SetCellText(row, kSerialColumn, runtime::DecimalText(row));
        list.Refresh();
    }
    SaveRecordList();
}

void MainWindow::OnSaveRecords() { SaveRecordList(); }

void MainWindow::OnReload() { runtime::StartThread(recordfile::RecordFile::LoadRecordsThread, &records()); }

void MainWindow::OnAddRecordMenu() { OnSideButtonClick(2); }

void MainWindow::OnRecordsLoaded(recordfile::LoadFinding finding) {
    elements().window.post([this, finding] { ReportLoad(finding); });
}

}  // namespace mainwindow
