#include <windows.h>

#include <vector>

#include "mainwindow/FieldCheck.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/WebAddress.h"
#include "platform/runtime/Shell.h"
#include "platform/skinkit/PopupMenu.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

namespace {

enum CellStyle { kPlain = 0, kButton = 2, kEditBox = 6 };

struct Column {
    const char* title;
    int width;
    int style;
};

// The eleven columns: the serial number, the nine fields of an account (7, 8 and 10 take
// no space and are never shown) and the button that opens the web address.
constexpr Column kColumns[] = {
    {"序号", 40, kPlain},       {"账号类别", 80, kEditBox},     {"账号", 100, kEditBox},     {"密码", 120, kEditBox},
    {"绑定手机号", 90, kEditBox}, {"绑定邮箱", 120, kEditBox},   {"防沉迷身份证", 0, kEditBox}, {"防沉迷姓名", 0, kEditBox},
    {"备注", 130, kEditBox},     {"网址", 0, kEditBox},         {"", 60, kButton},
};

// The pop-up menu 菜单: its top item is hidden, so only its sub-items show, here.
const std::vector<skinkit::MenuItem>& RecordListMenu() {
    static const std::vector<skinkit::MenuItem> menu = {
        {"置剪切板", OnCopyAccountAndPassword, {}, false},
        {"选择剪切",
         nullptr,
         {
             {"剪切帐号", OnCopyAccount, {}, false},
             {"剪切密码", OnCopyPassword, {}, false},
             {"剪切手机", OnCopyPhone, {}, false},
             {"剪切邮箱", OnCopyEmail, {}, false},
             {"剪切网址", OnCopyUrl, {}, false},
             {"剪切备注", OnCopyNote, {}, false},
             {"剪切类别", OnCopyCategory, {}, false},
             {"剪切防沉迷", OnCopyAntiAddiction, {}, false},
         },
         false},
        {"-", nullptr, {}, true},
        {"添加记录", OnAddRecordMenu, {}, false},
        {"删除记录", OnDeleteRecord, {}, false},
        {"保存记录", OnSaveRecords, {}, false},
        {"重新加载", OnReload, {}, false},
    };
    return menu;
}

}  // namespace

void SetUpRecordList() {
    skinkit::SuperListBox& list = Main().recordList;
    for (int c = 0; c < 11; ++c) list.InsertColumn(c + 1, kColumns[c].width, kColumns[c].title, kColumns[c].style, true, 1, 1);
    list.SetRowHeight(30);
    list.Refresh();
}

void OnRecordListRightClick(int row, int) {
    MainWindowElements& e = Main();
    e.recordList.SelectRow(row, true);
    POINT cursor;
    GetCursorPos(&cursor);
    skinkit::PopUpMenu(e.window, RecordListMenu(), cursor.x, cursor.y);
}

// Only a web address is handed to the shell: a cell could hold any text, and the shell
// would run a program or open a file just as readily.
void OnRecordListCellClick(int, int column) {
    if (column != 11) return;
    skinkit::SuperListBox& list = Main().recordList;
    const std::string text = list.GetCellText(list.CurrentRow(), 10);
    if (std::optional<std::string> address = WebAddressToOpen(text)) {
        runtime::OpenWithShell(*address);
        return;
    }
    // Shown once the list has finished with the click.
    Main().window.post([empty = text.empty()] {
        if (empty)
            Tips().ShowTip("提示：", "这一行没有网址", "先在网址一栏填上网址，再打开。", tipwindow::kTipIconWarning, 0, 0);
        else
            Tips().ShowTip("提示：", "这不是网址，没有打开", "只能打开以 http://、https:// 或 www. 开头的网址。",
                               tipwindow::kTipIconWarning, 0, 0);
    });
}

// The list accepts an edit only when the record file can give the text back whole. A
// refused text stays in the editor for the user to correct; the tip that says why shows
// once the list has finished with the edit, and only once while it is up (showing it takes
// the focus from the editor, which asks again).
bool OnRecordListEditEnding(int, int column, const std::string& text) {
    if (FieldReadsBack(column, text)) return true;
    static bool tipPending = false;
    if (!tipPending) {
        tipPending = true;
        Main().window.post([column] {
            Tips().ShowTip("提示：", "这一格没有修改", FieldRefusalDetail(ColumnTitle(column)),
                               tipwindow::kTipIconWarning, 0, 0);
            tipPending = false;
        });
    }
    return false;
}

std::string ColumnTitle(int column) { return column >= 1 && column <= 11 ? kColumns[column - 1].title : ""; }

}  // namespace mainwindow
