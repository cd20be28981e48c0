/*
 * Copy commands for the record list. Each one reads the current row's cell for one or two fields
 * of an account and puts that text on the clipboard, both as the program's bytes and as wide text,
 * with the list's window as the owner. The two-field commands put a label before each value.
 */
#include "mainwindow/MainWindow.h"
#include "mainwindow/RecordColumns.h"
#include "platform/runtime/Clipboard.h"

namespace mainwindow {

namespace {

using Field = recordfile::AccountField;

// Looks up the field's column through the column table, so a copy command keeps reading the right
// cell even if the columns change order.
std::string CurrentRowField(const skinkit::SuperListBox& list, Field field) {
    return list.GetCellText(list.CurrentRow(), ColumnOf(field));
}

// The text goes on as Unicode too: readers that convert our bytes with code page 936 alone
// would not get GB18030's four-byte characters.
void CopyText(const skinkit::SuperListBox& list, const std::string& text) {
    runtime::PutTextOnClipboard(text, skinkit::Wide(text), list.window().handle());
}

void CopyField(const skinkit::SuperListBox& list, Field field) { CopyText(list, CurrentRowField(list, field)); }

// Builds one line from both values. For example, account "abc" and password "123" give "帐号：abc
// 密码：123".
void CopyPair(const skinkit::SuperListBox& list, const char* firstLabel, Field firstField, const char* secondLabel,
              Field secondField) {
    const std::string first = CurrentRowField(list, firstField);
    const std::string second = CurrentRowField(list, secondField);
    CopyText(list, firstLabel + first + secondLabel + second);
}

}  // namespace

void MainWindow::OnCopyAccountAndPassword() {
    CopyPair(elements().recordList, "帐号：", Field::Account, "  密码：", Field::Password);
}
void MainWindow::OnCopyAccount() { CopyField(elements().recordList, Field::Account); }
void MainWindow::OnCopyPassword() { CopyField(elements().recordList, Field::Password); }
void MainWindow::OnCopyPhone() { CopyField(elements().recordList, Field::Phone); }
void MainWindow::OnCopyEmail() { CopyField(elements().recordList, Field::Email); }
void MainWindow::OnCopyUrl() { CopyField(elements().recordList, Field::WebAddress); }
void MainWindow::OnCopyNote() { CopyField(elements().recordList, Field::Note); }
void MainWindow::OnCopyCategory() { CopyField(elements().recordList, Field::Category); }
// Name and ID number have zero-width columns that are never shown, but their cells still hold the
// texts, so this command copies what the list does not display.
void MainWindow::OnCopyAntiAddiction() {
    CopyPair(elements().recordList, "姓名：", Field::Name, "  身份证：", Field::IdNumber);
}

}  // namespace mainwindow
