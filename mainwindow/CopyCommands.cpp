#include "mainwindow/MainWindow.h"
#include "platform/runtime/Clipboard.h"

namespace mainwindow {

namespace {

std::string CurrentRowCell(int column) {
    skinkit::SuperListBox& list = Main().recordList;
    return list.GetCellText(list.CurrentRow(), column);
}

void CopyCell(int column) { runtime::PutTextOnClipboard(CurrentRowCell(column)); }

void CopyPair(const char* firstLabel, int firstColumn, const char* secondLabel, int secondColumn) {
    const std::string first = CurrentRowCell(firstColumn);
    const std::string second = CurrentRowCell(secondColumn);
    runtime::PutTextOnClipboard(firstLabel + first + secondLabel + second);
}

}  // namespace

void OnCopyAccountAndPassword() { CopyPair("帐号：", 3, "  密码：", 4); }
void OnCopyAccount() { CopyCell(3); }
void OnCopyPassword() { CopyCell(4); }
void OnCopyPhone() { CopyCell(5); }
void OnCopyEmail() { CopyCell(6); }
void OnCopyUrl() { CopyCell(10); }
void OnCopyNote() { CopyCell(9); }
void OnCopyCategory() { CopyCell(2); }
void OnCopyAntiAddiction() { CopyPair("姓名：", 8, "  身份证：", 7); }

}  // namespace mainwindow
