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
    Click(ui_, *tip->find(button));
    // Input meant for the main window must not reach the tip while it is still going; its
    // destruction is a message the UI thread handles.
    EXPECT_TRUE(waitForUi([&] { return !IsWindow(handle); }));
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

void ProgramWindow::chooseFromMenu(int row, int item, int subItem) {
    const int menusBefore = menusOpened();
    RightClickAt(ui_, cell(row, 3));
    EXPECT_TRUE(waitForUi([&] { return menusOpened() > menusBefore && MenuOpen(); }));
    for (int i = 0; i < item; ++i) KeyPress(VK_DOWN);
    if (subItem > 0) {
        KeyPress(VK_RIGHT);  // opens the submenu on its first item
        for (int i = 1; i < subItem; ++i) KeyPress(VK_DOWN);
    }
    KeyPress(VK_RETURN);
    EXPECT_TRUE(waitForUi([&] { return menusClosed(); }));
    ui_.waitIdle();
}

}  // namespace uitest
