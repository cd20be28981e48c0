#include <windows.h>

#include <vector>

#include "mainwindow/FieldCheck.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/RecordColumns.h"
#include "mainwindow/WebAddress.h"
#include "platform/runtime/Shell.h"
#include "platform/skinkit/PopupMenu.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

namespace {

// The pop-up menu 菜单: its top item is hidden, so only its sub-items show, here.
std::vector<skinkit::MenuItem> RecordListMenu(MainWindow& program) {
    MainWindow* p = &program;
    return {
        {"置剪切板", [p] { p->OnCopyAccountAndPassword(); }, {}, false},
        {"选择剪切",
         nullptr,
         {
             {"剪切帐号", [p] { p->OnCopyAccount(); }, {}, false},
             {"剪切密码", [p] { p->OnCopyPassword(); }, {}, false},
             {"剪切手机", [p] { p->OnCopyPhone(); }, {}, false},
             {"剪切邮箱", [p] { p->OnCopyEmail(); }, {}, false},
             {"剪切网址", [p] { p->OnCopyUrl(); }, {}, false},
             {"剪切备注", [p] { p->OnCopyNote(); }, {}, false},
             {"剪切类别", [p] { p->OnCopyCategory(); }, {}, false},
             {"剪切防沉迷", [p] { p->OnCopyAntiAddiction(); }, {}, false},
         },
         false},
        {"-", nullptr, {}, true},
        {"添加记录", [p] { p->OnAddRecordMenu(); }, {}, false},
        {"删除记录", [p] { p->OnDeleteRecord(); }, {}, false},
        {"保存记录", [p] { p->OnSaveRecords(); }, {}, false},
        {"重新加载", [p] { p->OnReload(); }, {}, false},
    };
}

}  // namespace

void MainWindow::SetUpRecordList() { SetUpRecordListColumns(elements().recordList); }

void MainWindow::OnRecordListRightClick(int row, int) {
    MainWindowElements& e = elements();
    e.recordList.SelectRow(row, true);
    POINT cursor;
    GetCursorPos(&cursor);
    skinkit::PopUpMenu(e.window, RecordListMenu(*this), cursor.x, cursor.y);
}

// Only a web address is handed to the shell: a cell could hold any text, and the shell
// would run a program or open a file just as readily.
void MainWindow::OnRecordListCellClick(int, int column) {
    if (column != kLinkColumn) return;
    skinkit::SuperListBox& list = elements().recordList;
    const std::string text = list.GetCellText(list.CurrentRow(), ColumnOf(recordfile::AccountField::WebAddress));
    if (std::optional<std::string> address = WebAddressToOpen(text)) {
        runtime::OpenWithShell(*address);
        return;
    }
    // Shown once the list has finished with the click.
    elements().window.post([this, empty = text.empty()] {
        if (empty)
            tips.ShowTip("提示：", "这一行没有网址", "先在网址一栏填上网址，再打开。", tipwindow::kTipIconWarning, 0, 0);
        else
            tips.ShowTip("提示：", "这不是网址，没有打开", "只能打开以 http://、https:// 或 www. 开头的网址。",
                         tipwindow::kTipIconWarning, 0, 0);
    });
}

// The list accepts an edit only when the record file can give the text back whole. A
// refused text stays in the editor for the user to correct; the tip that says why shows
// once the list has finished with the edit, and only once while it is up (showing it takes
// the focus from the editor, which asks again).
bool MainWindow::OnRecordListEditEnding(int, int column, const std::string& text) {
    if (FieldReadsBack(column, text)) return true;
    if (!editRefusalTipPending_) {
        editRefusalTipPending_ = true;
        elements().window.post([this, column] {
            tips.ShowTip("提示：", "这一格没有修改", FieldRefusalDetail(ColumnTitle(column)), tipwindow::kTipIconWarning,
                         0, 0);
            editRefusalTipPending_ = false;
        });
    }
    return false;
}

}  // namespace mainwindow
