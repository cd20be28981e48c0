// The program as a process of its own: how it ends, and what a save that is cut short
// leaves behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/runtime/Files.h"
#include "recordfile/RecordCodec.h"
#include "recordfile/RecordText.h"
#include "tests/ui/ProgramDriver.h"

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

// A copy of the program in a folder of its own, with the Data.TXT the test gives it.
class RunningProgram {
public:
    explicit RunningProgram(const std::optional<std::string>& fileText) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "AccountKeeperTest";
        CreateDirectoryA(folder_.c_str(), nullptr);
        CopyFileA(ProgramPath().c_str(), (folder_ + "\\AccountKeeper.exe").c_str(), FALSE);
        DeleteFileA(dataPath().c_str());
        if (fileText) runtime::WriteWholeFileSafely(dataPath(), *fileText);

        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string command = "\"" + folder_ + "\\AccountKeeper.exe\"";
        EXPECT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(),
                                   &startup, &process_));
        for (int i = 0; i < 500 && !window_; ++i) {
            Sleep(10);
            EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(this));
        }
        EXPECT_NE(window_, nullptr);
        Sleep(200);
    }
    ~RunningProgram() {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        DeleteFileA(dataPath().c_str());
        DeleteFileA((dataPath() + ".new").c_str());
    }

    std::string dataPath() const { return folder_ + "\\Data.TXT"; }
    std::string data() const { return runtime::ReadWholeFile(dataPath()); }
    HANDLE process() const { return process_.hProcess; }

    // A point of the window, in its own coordinates, on the screen.
    POINT at(int x, int y) const {
        RECT r;
        GetWindowRect(window_, &r);
        return {r.left + x, r.top + y};
    }
    void click(int x, int y) const {
        POINT p = at(x, y);
        uitest::MoveMouse(p.x, p.y);
        uitest::LeftDown();
        uitest::LeftUp();
        Sleep(150);
    }
    void focus() const {
        SetForegroundWindow(window_);
        Sleep(100);
    }
    // The exit code once the process has ended, or nothing after `timeoutMs`.
    std::optional<DWORD> exitCode(DWORD timeoutMs = 5000) const {
        if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

private:
    static BOOL CALLBACK FindProgramWindow(HWND window, LPARAM self) {
        auto* program = reinterpret_cast<RunningProgram*>(self);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        wchar_t cls[64] = {};
        GetClassNameW(window, cls, 64);
        if (pid == program->process_.dwProcessId && IsWindowVisible(window) && wcscmp(cls, L"SkinKitWindow") == 0) {
            program->window_ = window;
            return FALSE;
        }
        return TRUE;
    }

    std::string folder_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

TEST(Program, EveryWayOfClosingEndsWithExitCodeZeroAndSavesNothing) {
    const std::string file = uitest::RecordFileFor(Accounts(3));
    enum Way { kCloseButton, kEscape, kAltF4 };
    for (Way way : {kCloseButton, kEscape, kAltF4}) {
        RunningProgram program(file);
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
        EXPECT_EQ(program.exitCode(), std::optional<DWORD>(0)) << way;
        EXPECT_EQ(program.data(), file) << way;
    }
}

// The file is either the old one or the new one, whole, whenever the process dies.
TEST(Program, ASaveCutShortLeavesTheOldFileWhole) {
    const auto accounts = Accounts(30000);
    const std::string before = recordfile::JoinRecordText(accounts, "----");
    const std::string after =
        recordfile::JoinRecordText(std::vector<std::vector<std::string>>(accounts.begin() + 1, accounts.end()), "----");
    // The last delay lets the save finish: it shows that the steps above really delete and save.
    for (int delayMs : {0, 40, 120, 3000}) {
        RunningProgram program(uitest::RecordFileFor(accounts));
        Sleep(1500);  // the load
        program.focus();
        program.click(35, 115);  // the record list's page
        // Delete the first account: the confirmation's OK saves at once.
        POINT row = program.at(230, 139);
        uitest::MoveMouse(row.x, row.y);
        uitest::RightDown();
        uitest::RightUp();
        Sleep(300);
        for (int i = 0; i < 4; ++i) uitest::KeyPress(VK_DOWN);
        uitest::KeyPress(VK_RETURN);
        Sleep(500);
        // OK on the confirmation, which stands centred on the screen.
        int tipLeft = (GetSystemMetrics(SM_CXSCREEN) - 520) / 2, tipTop = (GetSystemMetrics(SM_CYSCREEN) - 230) / 2;
        uitest::MoveMouse(tipLeft + 130, tipTop + 198);
        uitest::LeftDown();
        uitest::LeftUp();
        Sleep(delayMs);
        TerminateProcess(program.process(), 9);
        WaitForSingleObject(program.process(), 5000);

        const std::string recordText = recordfile::DecodeRecordText(program.data(), recordfile::TagKeyText);
        if (delayMs == 3000)
            EXPECT_EQ(recordText, after);
        else
            EXPECT_TRUE(recordText == before || recordText == after) << "killed after " << delayMs << " ms";
    }
}

}  // namespace
