#include "mainwindow/MainWindow.h"
#include "mainwindow/RecordColumns.h"
#include "platform/runtime/Clipboard.h"

namespace mainwindow {

namespace {

using Field = recordfile::AccountField;

std::string CurrentRowField(Field field) {
    skinkit::SuperListBox& list = Main().recordList;
    return list.GetCellText(list.CurrentRow(), ColumnOf(field));
}

void CopyField(Field field) { runtime::PutTextOnClipboard(CurrentRowField(field)); }

void CopyPair(const char* firstLabel, Field firstField, const char* secondLabel, Field secondField) {
    const std::string first = CurrentRowField(firstField);
    const std::string second = CurrentRowField(secondField);
    runtime::PutTextOnClipboard(firstLabel + first + secondLabel + second);
}

}  // namespace

void OnCopyAccountAndPassword() { CopyPair("帐号：", Field::Account, "  密码：", Field::Password); }
void OnCopyAccount() { CopyField(Field::Account); }
void OnCopyPassword() { CopyField(Field::Password); }
void OnCopyPhone() { CopyField(Field::Phone); }
void OnCopyEmail() { CopyField(Field::Email); }
void OnCopyUrl() { CopyField(Field::WebAddress); }
void OnCopyNote() { CopyField(Field::Note); }
void OnCopyCategory() { CopyField(Field::Category); }
void OnCopyAntiAddiction() { CopyPair("姓名：", Field::Name, "  身份证：", Field::IdNumber); }

}  // namespace mainwindow
