#include "mainwindow/MainWindow.h"
#include "mainwindow/RecordColumns.h"
#include "platform/runtime/BackgroundWork.h"
#include "platform/runtime/Texts.h"
#include "platform/runtime/Threads.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

namespace {

// Saves the list and tells the user when it could not. The program does not end before
// the user has been told.
void SaveRecordList() {
    runtime::BackgroundWork telling(runtime::WorkKind::SaveReport);
    ReportSave(Records().SaveListToFile(recordfile::RecordFilePath(), "----"));
}

}  // namespace

void OnDeleteRecord() {
    skinkit::SuperListBox& list = Main().recordList;
    // The row that the user confirms is the one the menu was opened over; a click while
    // the command waits below must not change it.
    const skinkit::RowId confirmed = list.RowIdAt(list.CurrentRow());
    int answer = Tips().ShowTip("提示：", "确定要删除吗？", "删除后无法恢复！", tipwindow::kTipIconInformation, 1, 0);
    if (answer != tipwindow::kTipOk) return;
    // From here on the delete is as good as saved: the program does not end before it is
    // saved and the user told how that went.
    runtime::BackgroundWork telling(runtime::WorkKind::SaveReport);
    {
        runtime::BackgroundWork deleting(runtime::WorkKind::Save);
        // A load that is filling the list finishes first, so the delete and its save work
        // on the whole list. A load that replaced the list took the confirmed row with it.
        Records().WaitForLoadsToFinish();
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

void OnSaveRecords() { SaveRecordList(); }

void OnReload() { runtime::StartThread(recordfile::RecordFile::LoadRecordsThread, &Records()); }

void OnAddRecordMenu() { OnSideButtonClick(2); }

void OnRecordsLoaded(recordfile::LoadFinding finding) {
    Main().window.post([finding] { ReportLoad(finding); });
}

}  // namespace mainwindow
