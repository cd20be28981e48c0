#include "tests/ui/ProgramDriver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/runtime/Files.h"
#include "platform/skinkit/WindowLoading.h"
#include "recordfile/RecordCodec.h"
#include "recordfile/RecordFile.h"
#include "recordfile/RecordText.h"
#include "resources/WindowDefinitions.h"

namespace uitest {

Rows Accounts(int count) {
    Rows rows;
    for (int i = 1; i <= count; ++i) {
        std::string n = std::to_string(i);
        rows.push_back({"类" + n, "帐号" + n, "pw" + n, "139" + n, n + "@q.cn", "id" + n, "名" + n, "注" + n,
                        "https://s" + n + ".cn"});
    }
    return rows;
}

std::string RecordFileFor(const Rows& accounts) {
    return *recordfile::EncodeRecordText(recordfile::JoinRecordText(accounts, "----"), recordfile::TagKeyText);
}

std::string ReadRecordFile() { return runtime::ReadWholeFile(recordfile::RecordFilePath()); }

void WriteRecordFile(const std::optional<std::string>& fileText) {
    const std::string path = recordfile::RecordFilePath();
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    if (fileText) runtime::WriteWholeFileSafely(path, *fileText);
}

ProgramWindow::ProgramWindow(const std::optional<std::string>& fileText) : ui_(SharedUiThread()) {
    WriteRecordFile(fileText);
    window_ = ui_.run([&] {
        auto* window = new skinkit::SkinWindow(resources::MainWindowDefinition());
        // As the program's first window: closing a tip then posts no quit message, which
        // would stop the program's own event loops from handling input.
        skinkit::CountWindow(*window);
        program_ = std::make_unique<mainwindow::MainWindow>();
        program_->OnMainWindowCreated(*window);
        window->show();
        return window;
    });
    waitForLoads();
    ui_.waitIdle();
    watchUi();
}

ProgramWindow::~ProgramWindow() {
    waitForLoads();
    while (ui_.windowExists("TipWindow")) answerTip("确定大");
    ui_.run([&] {
        delete window_;
        program_.reset();
    });
    ui_.waitIdle();
}

// A load counts as background work from the moment its thread is asked for.
void ProgramWindow::waitForLoads() { ui_.waitIdle(); }

Rows ProgramWindow::rows(int firstColumn, int lastColumn) {
    return ui_.run([&] {
        Rows result;
        for (int r = 1; r <= list().GetRowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = firstColumn; c <= lastColumn; ++c) row.push_back(list().GetCellText(r, c));
            result.push_back(row);
        }
        return result;
    });
}

int ProgramWindow::currentPage() {
    return ui_.run([&] { return elements().pages.currentPage(); });
}

POINT ProgramWindow::cell(int row, int column) {
    skinkit::Rect r = ui_.run([&] {
        if (row < list().FirstVisibleRow() || list().CellRect(row, column).empty()) list().ScrollToRow(row);
        return list().CellRect(row, column);
    });
    ui_.waitIdle();
    RECT w;
    GetWindowRect(window_->handle(), &w);
    return {w.left + r.left + r.width / 2, w.top + r.top + r.height / 2};
}

void ProgramWindow::showPage(int page) {
    Click(ui_, *elements().sideButtons[page]);
}

skinkit::SkinWindow* ProgramWindow::waitForTip(int timeoutMs) { return ui_.waitForWindow("TipWindow", timeoutMs); }

void ProgramWindow::answerTip(const char* button) {
    skinkit::SkinWindow* tip = waitForTip();
    if (!tip) return;
    const HWND handle = tip->handle();
    // A tip that has only just come up may not take the first click: it goes again until the
    // tip has gone. Input meant for the main window must not reach the tip while it is still
    // going; its destruction is a message the UI thread handles.
    bool gone = false;
    for (int attempt = 0; attempt < 10 && !gone; ++attempt) {
        if (ui_.run([&] { return IsWindow(handle) && IsWindowVisible(handle); })) Click(ui_, *tip->find(button));
        gone = waitForUi([&] { return !IsWindow(handle); }, 2000);
    }
    EXPECT_TRUE(gone) << "the tip stayed after " << button;
    ui_.waitIdle();
}

bool ProgramWindow::MenuOpen() {
    HWND menu = FindWindowW(L"#32768", nullptr);
    return menu && IsWindowVisible(menu);
}

namespace {

// What the UI thread has handled, as the hooks below see it: every message it takes from
// its queue (a repaint that a batch of loaded rows asked for, input, posted work) and the
// start and end of every pop-up menu. Each one wakes whoever waits in WaitForUi.
std::mutex uiSignalLock;
std::condition_variable uiSignal;
unsigned long long uiMessagesHandled = 0;
int menuLoopsEntered = 0, menuLoopsLeft = 0;

void SignalUi() {
    {
        std::lock_guard<std::mutex> hold(uiSignalLock);
        ++uiMessagesHandled;
    }
    uiSignal.notify_all();
}

LRESULT CALLBACK WatchSentMessages(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const UINT message = reinterpret_cast<CWPSTRUCT*>(lParam)->message;
        if (message == WM_ENTERMENULOOP || message == WM_EXITMENULOOP) {
            std::lock_guard<std::mutex> hold(uiSignalLock);
            ++(message == WM_ENTERMENULOOP ? menuLoopsEntered : menuLoopsLeft);
        }
        SignalUi();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK WatchTakenMessages(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) SignalUi();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void ProgramWindow::watchUi() {
    static bool watching = ui_.run([] {
        const DWORD thread = GetCurrentThreadId();
        return SetWindowsHookExW(WH_CALLWNDPROC, WatchSentMessages, nullptr, thread) != nullptr &&
               SetWindowsHookExW(WH_GETMESSAGE, WatchTakenMessages, nullptr, thread) != nullptr;
    });
    EXPECT_TRUE(watching);
}

bool ProgramWindow::waitForUi(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> hold(uiSignalLock);
    for (;;) {
        const unsigned long long seen = uiMessagesHandled;
        hold.unlock();  // the condition may read what the hooks count
        const bool met = condition();
        hold.lock();
        if (met) return true;
        if (!uiSignal.wait_until(hold, deadline, [&] { return uiMessagesHandled != seen; })) return false;
    }
}

int ProgramWindow::menusOpened() {
    std::lock_guard<std::mutex> hold(uiSignalLock);
    return menuLoopsEntered;
}

bool ProgramWindow::menusClosed() {
    std::lock_guard<std::mutex> hold(uiSignalLock);
    return menuLoopsLeft == menuLoopsEntered;
}

namespace {

struct MenuWindowSearch {
    HMENU menu;
    HWND found = nullptr;
};

BOOL CALLBACK MatchMenuWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<MenuWindowSearch*>(data);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (wcscmp(name, L"#32768") == 0 && IsWindowVisible(window) &&
        (!search->menu || reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0)) == search->menu)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The menu that a pop-up menu window of the UI thread shows: `menu` itself, or any when null.
HMENU ShownMenu(DWORD uiThread, HMENU menu) {
    MenuWindowSearch search{menu};
    EnumThreadWindows(uiThread, MatchMenuWindow, reinterpret_cast<LPARAM>(&search));
    return search.found ? reinterpret_cast<HMENU>(SendMessageW(search.found, MN_GETHMENU, 0, 0)) : nullptr;
}

// The position in `menu` of its `place`-th item (from 1), separators not counted; -1 if none.
int PositionOfItem(HMENU menu, int place) {
    for (int position = 0, seen = 0; position < GetMenuItemCount(menu); ++position) {
        // Not GetMenuState: for a submenu its high byte counts the submenu's items.
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        if (GetMenuItemInfoW(menu, position, TRUE, &info) && !(info.fType & MFT_SEPARATOR) && ++seen == place)
            return position;
    }
    return -1;
}

bool Highlighted(HMENU menu, int position) {
    const UINT state = GetMenuState(menu, position, MF_BYPOSITION);
    return state != static_cast<UINT>(-1) && (state & MF_HILITE);
}

}  // namespace

bool ProgramWindow::pointAtMenuItem(HMENU menu, int position) {
    for (int attempt = 0, nudge = 0; attempt < 40; ++attempt, nudge ^= 1) {
        RECT item;
        if (!GetMenuItemRect(nullptr, menu, position, &item)) return false;
        // Sent again one pixel apart while the item is not highlighted, so each is a move.
        MoveMouse((item.left + item.right) / 2, (item.top + item.bottom) / 2 + nudge);
        if (waitForUi([&] { return Highlighted(menu, position); }, 500)) return true;
    }
    return false;
}

void ProgramWindow::chooseFromMenu(int row, int item, int subItem) {
    const DWORD uiThread = ui_.threadId();
    const int menusBefore = menusOpened();
    const POINT rowCell = cell(row, 3);
    HMENU menu = nullptr;
    for (int attempt = 0; attempt < 5 && !menu; ++attempt) {
        if (menusClosed()) RightClickAt(ui_, rowCell);
        waitForUi([&] { return menusOpened() > menusBefore && (menu = ShownMenu(uiThread, nullptr)) != nullptr; }, 5000);
    }
    ASSERT_NE(menu, nullptr) << "no menu over row " << row;

    int position = PositionOfItem(menu, item);
    ASSERT_GE(position, 0) << "no item " << item;
    ASSERT_TRUE(pointAtMenuItem(menu, position)) << "item " << item << " never highlighted";
    if (subItem > 0) {
        // A click on the item opens its submenu at once.
        HMENU submenu = GetSubMenu(menu, position);
        ASSERT_NE(submenu, nullptr) << "item " << item << " has no submenu";
        for (int attempt = 0; attempt < 5 && !ShownMenu(uiThread, submenu); ++attempt) {
            LeftDown();
            LeftUp();
            waitForUi([&] { return ShownMenu(uiThread, submenu) != nullptr; }, 2000);
        }
        menu = submenu;
        position = PositionOfItem(menu, subItem);
        ASSERT_GE(position, 0) << "no item " << subItem << " in the submenu";
        ASSERT_TRUE(pointAtMenuItem(menu, position)) << "submenu item " << subItem << " never highlighted";
    }
    // The click chooses the item; it goes again only while the menu still shows it highlighted.
    for (int attempt = 0; attempt < 5 && !menusClosed(); ++attempt) {
        if (!Highlighted(menu, position) && !pointAtMenuItem(menu, position)) break;
        LeftDown();
        LeftUp();
        waitForUi([&] { return menusClosed(); }, 2000);
    }
    EXPECT_TRUE(menusClosed()) << "the menu stayed open";
    ui_.waitIdle();
}

}  // namespace uitest
