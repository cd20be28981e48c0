#pragma once
// Runs the program's main window inside a test, on the shared UI thread, with a Data.TXT
// of the test's choosing beside the test program, and answers its tips and menus as a user.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/MainWindow.h"
#include "tests/ui/UiDriver.h"

namespace uitest {

using Rows = std::vector<std::vector<std::string>>;

// Accounts numbered from 1, each field telling its number.
Rows Accounts(int count);

// Places in the record list's pop-up menu (ProgramWindow::chooseFromMenu): 置剪切板,
// 选择剪切 (its submenu), then past the separator 添加记录, 删除记录, 保存记录, 重新加载.
enum RecordListMenuItem { kCopyPair = 1, kCopySubmenu = 2, kAddRecord = 3, kDelete = 4, kSave = 5, kReload = 6 };

// The file text that the program saves for these accounts (nine fields each).
std::string RecordFileFor(const Rows& accounts);
std::string ReadRecordFile();
void WriteRecordFile(const std::optional<std::string>& fileText);  // nullopt: no file

class ProgramWindow {
public:
    // Starts the main window as the program does and waits for its first load.
    explicit ProgramWindow(const std::optional<std::string>& fileText);
    ~ProgramWindow();

    UiThread& ui() { return ui_; }
    skinkit::SkinWindow& window() { return *window_; }
    mainwindow::MainWindow& program() { return *program_; }
    mainwindow::MainWindowElements& elements() { return program_->elements(); }
    skinkit::Element& element(const char* name) { return *window_->find(name); }
    skinkit::SuperListBox& list() { return elements().recordList; }

    void waitForLoads();
    Rows rows(int firstColumn = 1, int lastColumn = 11);
    int currentPage();
    // The centre of a cell on the screen (scrolled into view first).
    POINT cell(int row, int column);
    void showPage(int page);  // by a click on its side button

    // The tip window once it shows, or null.
    skinkit::SkinWindow* waitForTip(int timeoutMs = 5000);
    void answerTip(const char* button);  // "确定大", "确定小", "取消小"
    // Right-clicks the row's cell until the pop-up menu opens and chooses an item: its
    // place in the top menu (from 1, the separator not counted) and, for the submenu, the
    // place in that. Each item is clicked once the menu shows it highlighted under the
    // mouse, and again while the menu stays open.
    void chooseFromMenu(int row, int item, int subItem = 0);
    static bool MenuOpen();
    // How many pop-up menus the program has opened, and whether every one has closed.
    int menusOpened();
    bool menusClosed();
    // Waits until `condition` holds, looking again each time the UI thread has handled a
    // message; false after `timeoutMs`.
    bool waitForUi(const std::function<bool()>& condition, int timeoutMs = 10000);

private:
    void watchUi();
    // Points the mouse at the item until the menu shows it highlighted.
    bool pointAtMenuItem(HMENU menu, int position);

    UiThread& ui_;
    skinkit::SkinWindow* window_ = nullptr;
    std::unique_ptr<mainwindow::MainWindow> program_;
};

}  // namespace uitest
