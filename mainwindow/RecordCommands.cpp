#include "mainwindow/MainWindow.h"
#include "platform/runtime/Texts.h"
#include "platform/runtime/Threads.h"
#include "recordfile/RecordLoader.h"
#include "recordfile/RecordSaver.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

namespace {

bool SaveRecordList() {
    static const std::vector<int> columns(recordfile::RecordFieldColumns.begin(), recordfile::RecordFieldColumns.end());
    return recordfile::SaveListToFile(Main().recordList, recordfile::RecordFilePath(), columns, "----");
}

}  // namespace

void OnDeleteRecord() {
    int answer = tipwindow::ShowTip("提示：", "确定要删除吗？", "删除后无法恢复！", tipwindow::kTipIconInformation, 1, 0);
    if (answer != tipwindow::kTipOk) return;
    // A load that is filling the list finishes first, so the delete and its save work on
    // the whole list.
    recordfile::WaitForLoadsToFinish();
    skinkit::SuperListBox& list = Main().recordList;
    list.DeleteSelectedRows();
    const int rows = list.GetRowCount();
    for (int row = 1; row <= rows; ++row) list.SetCellText(row, 1, runtime::DecimalText(row));
    list.Refresh();
    SaveRecordList();
}

void OnSaveRecords() { SaveRecordList(); }

void OnReload() { runtime::StartThread(recordfile::LoadRecordsThread); }

void OnAddRecordMenu() { OnSideButtonClick(2); }

}  // namespace mainwindow
