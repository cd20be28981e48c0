// The program as a process of its own: how it ends, and what a save that is cut short
// leaves behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Files.h"
#include "recordfile/RecordCodec.h"
#include "recordfile/RecordText.h"
#include "tests/FilesBeside.h"
#include "tests/ui/ProgramDriver.h"
#include "tests/ui/ScreenMenu.h"

namespace {

// The build's program, as a path Wine understands (the build runs on Linux, drive Z: is /).
std::string ProgramPath() {
    std::string path = "Z:" ACCOUNT_KEEPER_EXE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::vector<std::vector<std::string>> Accounts(int count) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= count; ++i) {
        std::string n = std::to_string(i);
        rows.push_back({"类别" + n, "帐号" + n, "密码" + n, "1380000" + n, n + "@mail.cn", "110" + n, "姓名" + n,
                        "备注" + n, "https://example.com/" + n});
    }
    return rows;
}

// Polls `condition` until it holds or `timeoutMs` has passed; whether it held.
template <class Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs = 10000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(10);
    }
    return true;
}

// Waits until `condition` holds, looking again whenever a file in `folder` is made, removed,
// renamed or written; whether it held in time.
template <class Condition>
bool WaitForFolder(const std::string& folder, Condition condition, DWORD timeoutMs = 10000) {
    HANDLE change = FindFirstChangeNotificationA(
        folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (change == INVALID_HANDLE_VALUE) return false;
    const DWORD start = GetTickCount();
    bool met;
    while (!(met = condition())) {
        const DWORD waited = GetTickCount() - start;
        if (waited >= timeoutMs || WaitForSingleObject(change, timeoutMs - waited) != WAIT_OBJECT_0) break;
        FindNextChangeNotification(change);
    }
    FindCloseChangeNotification(change);
    return met;
}

// The size of a file; -1 when there is none.
long long FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// The record list's pop-up menu: 置剪切板, 选择剪切, a separator, 添加记录, 删除记录,
// 保存记录, 重新加载.
constexpr std::string_view kRecordListMenuRows = "ii-iiii";

// A copy of the program in a folder of its own, with the Data.TXT the test gives it.
class RunningProgram {
public:
    explicit RunningProgram(const std::optional<std::string>& fileText) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "AccountKeeperTest";
        CreateDirectoryA(folder_.c_str(), nullptr);
        CopyFileA(ProgramPath().c_str(), (folder_ + "\\AccountKeeper.exe").c_str(), FALSE);
        RemoveData();
        if (fileText) runtime::WriteWholeFileSafely(dataPath(), *fileText);
        start();
    }
    ~RunningProgram() {
        end();
        RemoveData();
    }

    // Ends the process, if it still runs, and starts the program again on the files it left.
    void restart() {
        end();
        start();
    }

    void start() {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string command = "\"" + folder_ + "\\AccountKeeper.exe\"";
        // Now and then Wine fails to start a program at all (most often right after another
        // was killed): it is started again then, never when it ran.
        bool started = false;
        DWORD error = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(),
                                     &startup, &process_);
            if (started) break;
            error = GetLastError();
            std::fprintf(stderr, "the program did not start (error %lu); starting it again\n", error);
        }
        ASSERT_TRUE(started) << "the program did not start: error " << error;
        // A first start on a fresh machine may take long (Wine sets up fonts): the window
        // is waited for until it shows or the process has ended.
        window_ = WaitForWindow([&](HWND) { return true; }, 120000);
        EXPECT_NE(window_, nullptr) << "no window; the program " << (exitCode(0) ? "ended" : "runs");
    }
    void end() {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        process_ = {};
    }

    const std::string& folder() const { return folder_; }
    std::string dataPath() const { return folder_ + "\\Data.TXT"; }
    std::string data() const { return runtime::ReadWholeFile(dataPath()); }
    HANDLE process() const { return process_.hProcess; }
    HWND window() const { return window_; }
    // The files beside Data.TXT (new files of writes, kept copies).
    std::vector<std::string> filesBesideData() const { return testfiles::FilesBeside(dataPath()); }

    // A point of a window, in its own coordinates, on the screen.
    static POINT At(HWND window, int x, int y) {
        RECT r;
        GetWindowRect(window, &r);
        return {r.left + x, r.top + y};
    }
    void click(int x, int y, HWND window = nullptr) const {
        POINT p = At(window ? window : window_, x, y);
        uitest::MoveMouse(p.x, p.y);
        uitest::LeftDown();
        uitest::LeftUp();
    }
    // Clicks at (x, y) until `done` holds: a window that has only just come up, or been
    // enabled again, in another process may not take the first click.
    template <class Condition>
    bool clickUntil(int x, int y, Condition done, HWND window = nullptr) const {
        return WaitUntil(
            [&] {
                if (window && !IsWindow(window)) return done();
                click(x, y, window);
                return WaitUntil(done, 1000);
            },
            30000);
    }
    void focus() const {
        EXPECT_TRUE(WaitUntil([&] {
            SetForegroundWindow(window_);
            return WaitUntil([&] { return GetForegroundWindow() == window_; }, 1000);
        }));
    }
    // The tip window, once it shows.
    HWND waitForTip(DWORD timeoutMs = 20000) const {
        return WaitForWindow([&](HWND window) { return window != window_; }, timeoutMs);
    }
    // Clicks the tip's button at (x, y) until the tip has gone.
    bool answerTip(HWND tip, int x, int y) const {
        return clickUntil(x, y, [&] { return !IsWindow(tip); }, tip);
    }
    // Shows the record list's page and right-clicks its first row until the pop-up menu
    // opens (the first rows may still be loading, and a window that has only just taken
    // the foreground back may not take the first click), then chooses its item `item`
    // (from 0, the separator not counted) by clicking it once it shows highlighted.
    void chooseFromMenuOfFirstRow(int item) const {
        EXPECT_TRUE(WaitUntil(
            [&] {
                HWND menu = uitest::ShownPopupMenu(process_.dwProcessId);
                if (!menu) {
                    click(35, 115);  // the record list's page
                    POINT row = At(window_, 230, 139);
                    uitest::MoveMouse(row.x, row.y);
                    uitest::RightDown();
                    uitest::RightUp();
                    WaitUntil([&] { return (menu = uitest::ShownPopupMenu(process_.dwProcessId)) != nullptr; }, 2000);
                }
                return menu && uitest::ChooseFromScreenMenu(menu, kRecordListMenuRows, item);
            },
            60000));
    }
    // The exit code once the process has ended, or nothing after `timeoutMs`.
    std::optional<DWORD> exitCode(DWORD timeoutMs = 10000) const {
        if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

private:
    struct Search {
        DWORD pid;
        std::function<bool(HWND)> wanted;
        HWND found = nullptr;
    };
    static BOOL CALLBACK Match(HWND window, LPARAM data) {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        wchar_t cls[64] = {};
        GetClassNameW(window, cls, 64);
        if (pid == search->pid && IsWindowVisible(window) && wcscmp(cls, L"SkinKitWindow") == 0 && search->wanted(window)) {
            search->found = window;
            return FALSE;
        }
        return TRUE;
    }
    HWND WaitForWindow(std::function<bool(HWND)> wanted, DWORD timeoutMs = 10000) const {
        Search search{process_.dwProcessId, std::move(wanted)};
        // A process that has ended shows no window any more.
        WaitUntil(
            [&] {
                EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
                return search.found != nullptr || WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0;
            },
            timeoutMs);
        return search.found;
    }
    void RemoveData() const {
        SetFileAttributesA(dataPath().c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(dataPath().c_str());
        for (const std::string& name : filesBesideData()) DeleteFileA((folder_ + "\\" + name).c_str());
    }

    std::string folder_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// The confirmation's OK button, in the tip's own coordinates.
constexpr int kTipOkX = 134, kTipOkY = 198;
// Items of the record list's menu, from 0: 删除记录 and 保存记录.
constexpr int kDeleteItem = 3, kSaveItem = 4;

TEST(Program, EveryWayOfClosingEndsWithExitCodeZeroAndSavesNothing) {
    const std::string file = uitest::RecordFileFor(Accounts(3));
    enum Way { kCloseButton, kEscape, kAltF4 };
    for (Way way : {kCloseButton, kEscape, kAltF4}) {
        RunningProgram program(file);
        // Each way goes again while the program still runs: a window that has only just come
        // up may not take the first input.
        EXPECT_TRUE(WaitUntil(
            [&] {
                if (program.exitCode(0)) return true;
                program.focus();
                switch (way) {
                    case kCloseButton: program.click(792, 30); break;
                    case kEscape: uitest::KeyPress(VK_ESCAPE); break;
                    case kAltF4:
                        uitest::KeyDown(VK_MENU);
                        uitest::KeyPress(VK_F4);
                        uitest::KeyUp(VK_MENU);
                        break;
                }
                return program.exitCode(1000).has_value();
            },
            30000))
            << way;
        EXPECT_EQ(program.exitCode(), std::optional<DWORD>(0)) << way;
        EXPECT_EQ(program.data(), file) << way;
    }
}

// Deletes the first account: the confirmation's OK saves at once.
void DeleteFirstAccount(const RunningProgram& program) {
    program.focus();
    program.chooseFromMenuOfFirstRow(kDeleteItem);
    HWND tip = program.waitForTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(program.answerTip(tip, kTipOkX, kTipOkY));
}

// The file is either the old one or the new one, whole, whenever the process dies: as soon
// as the delete is confirmed (the save has just begun), or once its write has begun (its new
// file beside Data.TXT, or Data.TXT already replaced).
TEST(Program, ASaveCutShortLeavesTheOldFileWhole) {
    const auto accounts = Accounts(30000);
    const std::string before = recordfile::JoinRecordText(accounts, "----");
    const std::string after =
        recordfile::JoinRecordText(std::vector<std::vector<std::string>>(accounts.begin() + 1, accounts.end()), "----");
    enum KillPoint { kOnceConfirmed, kOnceTheWriteHasBegun };
    for (KillPoint killPoint : {kOnceConfirmed, kOnceTheWriteHasBegun}) {
        RunningProgram program(uitest::RecordFileFor(accounts));
        const long long oldSize = FileSize(program.dataPath());
        DeleteFirstAccount(program);
        if (killPoint == kOnceTheWriteHasBegun) {
            EXPECT_TRUE(WaitForFolder(program.folder(), [&] {
                return !program.filesBesideData().empty() || FileSize(program.dataPath()) != oldSize;
            }));
        }
        TerminateProcess(program.process(), 9);
        WaitForSingleObject(program.process(), 5000);
        const std::string recordText = recordfile::DecodeRecordText(program.data(), recordfile::TagKeyText);
        EXPECT_TRUE(recordText == before || recordText == after) << "kill point " << killPoint;

        // The next start clears what the cut save left beside the file, and keeps the file.
        const std::string file = program.data();
        program.restart();
        EXPECT_TRUE(WaitForFolder(program.folder(), [&] { return program.filesBesideData().empty(); }))
            << "kill point " << killPoint << ": " << program.filesBesideData().size() << " files left beside";
        EXPECT_EQ(program.data(), file) << "kill point " << killPoint;
    }
    // Left alone, the same steps delete and save: they really reach the save above.
    RunningProgram program(uitest::RecordFileFor(accounts));
    DeleteFirstAccount(program);
    EXPECT_TRUE(WaitForFolder(
        program.folder(), [&] { return recordfile::DecodeRecordText(program.data(), recordfile::TagKeyText) == after; },
        30000))
        << "tip shown: " << (program.waitForTip(0) != nullptr) << ", files beside: " << program.filesBesideData().size()
        << ", record text: " << recordfile::DecodeRecordText(program.data(), recordfile::TagKeyText).size() << " of "
        << after.size() << " bytes, " << (program.exitCode(0) ? "ended" : "running");
}

// Another program holds Data.TXT while the save wants to move its new file into place; the
// user closes the window meanwhile. The window goes at once, the process only once the
// file is in place.
TEST(Program, TheCloseButtonDuringASaveEndsTheProgramOnlyAfterTheFileIsInPlace) {
    const auto accounts = Accounts(3);
    RunningProgram program(uitest::RecordFileFor(accounts));
    HANDLE held = CreateFileA(program.dataPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DeleteFirstAccount(program);
    EXPECT_TRUE(WaitForFolder(program.folder(), [&] { return !program.filesBesideData().empty(); }));  // it waits
    EXPECT_TRUE(program.clickUntil(792, 30, [&] { return !IsWindowVisible(program.window()); }));
    EXPECT_EQ(program.exitCode(0), std::nullopt);  // still saving
    CloseHandle(held);

    EXPECT_EQ(program.exitCode(), std::optional<DWORD>(0));
    const auto rest = std::vector<std::vector<std::string>>(accounts.begin() + 1, accounts.end());
    EXPECT_EQ(program.data(), uitest::RecordFileFor(rest));
    EXPECT_TRUE(program.filesBesideData().empty());
}

// A damaged Data.TXT: the user is told at start, and the save that replaces it keeps it.
TEST(Program, ADamagedFileIsNamedAtStartAndKeptByTheSaveThatReplacesIt) {
    std::string damaged = uitest::RecordFileFor(Accounts(3));
    damaged.pop_back();
    RunningProgram program(damaged);
    HWND tip = program.waitForTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(program.answerTip(tip, 254, 198));  // its one OK button

    // An account of nine empty fields, added on the entry form's page.
    program.focus();
    EXPECT_TRUE(WaitUntil([&] {
        program.click(35, 157);   // the entry form's page
        program.click(564, 303);  // 添加
        return (tip = program.waitForTip(1000)) != nullptr;
    }, 30000));
    EXPECT_TRUE(program.answerTip(tip, 254, 198));
    program.chooseFromMenuOfFirstRow(kSaveItem);
    tip = program.waitForTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(runtime::ReadWholeFile(program.dataPath() + ".unreadable-1"), damaged);
    EXPECT_EQ(recordfile::DecodeRecordText(program.data(), recordfile::TagKeyText), std::string(32, '-') + "\r\n");
}

}  // namespace
