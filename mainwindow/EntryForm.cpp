#include "mainwindow/FieldCheck.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/RecordColumns.h"
#include "platform/runtime/Texts.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

// A box whose text the record file could not give back whole is named in a tip; then nothing
// is added and every box keeps its text. The boxes are checked in the order of the list's
// columns; the order on screen differs: the note box stands beside the category box, the
// name box left of the ID-number box.
bool MainWindow::FormReadsBack() {
    for (int column : FieldColumns()) {
        const RecordColumn& shown = RecordColumnAt(column);
        if (!FieldReadsBack(column, elements().formBox(*shown.field).text())) {
            tips.ShowTip("提示：", "没有添加", FieldRefusalDetail(shown.formLabel), tipwindow::kTipIconWarning, 0, 0);
            return false;
        }
    }
    return true;
}

void MainWindow::OnAddRecordClick() {
    if (!FormReadsBack()) return;
    // A load that is filling the list finishes first: the new account comes after the
    // loaded ones, numbered after them.
    records().WaitForLoadsToFinish();
    MainWindowElements& e = elements();
    skinkit::SuperListBox& list = e.recordList;
    const int rowsBefore = list.GetRowCount();
    const int row = list.AppendRow(true);
    list.SetCellText(row, kSerialColumn, runtime::DecimalText(rowsBefore + 1));
    for (int column : FieldColumns()) list.SetCellText(row, column, e.formBox(*FieldOf(column)).text());
    list.SetCellText(row, kLinkColumn, kLinkCellText);
    list.Refresh();
    tips.ShowTip("提示：", "添加成功", "(＝^ω^＝)", tipwindow::kTipIconInformation, 0, 0);
}

void MainWindow::OnClearFormClick() {
    MainWindowElements& e = elements();
    for (skinkit::EditBox* box : {&e.categoryBox, &e.noteBox, &e.accountBox, &e.passwordBox, &e.phoneBox, &e.emailBox,
                                  &e.nameBox, &e.idNumberBox, &e.webAddressBox})
        box->setText("");
}

}  // namespace mainwindow
