// Commands that start while another waits: a tip inside a tip, a reload during a save, an
// add during a load, saves that overtake each other, the end of the Windows session during
// a save. Each runs through the program's window with real input; the file layer holds a
// read or a move where the test needs the first command to wait.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "platform/runtime/Files.h"
#include "recordfile/RecordFile.h"
#include "tests/ui/ProgramDriver.h"

using namespace uitest;

namespace {

// The file layer's calls, with a read and a move that wait, once each, until the test lets
// them go on (and then fail when it says so), and a count of the new files written.
struct HeldFiles {
    static inline HANDLE readReached = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    static inline HANDLE readReleased = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    static inline HANDLE moveReached = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    static inline HANDLE moveReleased = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    static inline std::atomic<bool> holdRead{false}, holdMove{false};
    static inline std::atomic<DWORD> heldReadError{0}, heldMoveError{0};
    static inline std::atomic<int> filesWritten{0};

    static void HoldNextRead(DWORD thenFailWith = 0) {
        heldReadError = thenFailWith;
        ResetEvent(readReached);
        ResetEvent(readReleased);
        holdRead = true;
    }
    static void HoldNextMove(DWORD thenFailWith = 0) {
        heldMoveError = thenFailWith;
        ResetEvent(moveReached);
        ResetEvent(moveReleased);
        holdMove = true;
    }
    static bool Reached(HANDLE event) { return WaitForSingleObject(event, 10000) == WAIT_OBJECT_0; }
    static void ReleaseAll() {
        holdRead = holdMove = false;
        SetEvent(readReleased);
        SetEvent(moveReleased);
    }

    static const runtime::FileApi& Api() {
        static const runtime::FileApi api = [] {
            runtime::FileApi calls = runtime::WindowsFileApi();
            calls.openForReading = [](const char* path) -> void* {
                if (holdRead.exchange(false)) {
                    SetEvent(readReached);
                    WaitForSingleObject(readReleased, INFINITE);
                    if (DWORD error = heldReadError) {
                        SetLastError(error);
                        return INVALID_HANDLE_VALUE;
                    }
                }
                return runtime::WindowsFileApi().openForReading(path);
            };
            calls.createNew = [](const char* path) -> void* {
                ++filesWritten;
                return runtime::WindowsFileApi().createNew(path);
            };
            calls.moveOver = [](const char* from, const char* to) {
                if (holdMove.exchange(false)) {
                    SetEvent(moveReached);
                    WaitForSingleObject(moveReleased, INFINITE);
                    if (DWORD error = heldMoveError) {
                        SetLastError(error);
                        return false;
                    }
                }
                return runtime::WindowsFileApi().moveOver(from, to);
            };
            return calls;
        }();
        return api;
    }
};

class CommandOrder : public ::testing::Test {
protected:
    void SetUp() override { runtime::UseFileApi(HeldFiles::Api()); }
    void TearDown() override { runtime::UseFileApi(runtime::WindowsFileApi()); }
};

// Declared after the program's window, so that a test that fails while a read or a move is
// held lets it go before the window goes.
struct ReleasedAtTheEnd {
    ~ReleasedAtTheEnd() { HeldFiles::ReleaseAll(); }
};

// The tip that shows `message`, once one does; null after `timeoutMs`.
skinkit::SkinWindow* TipSaying(ProgramWindow& program, const std::string& message, int timeoutMs = 10000) {
    skinkit::SkinWindow* found = nullptr;
    auto saying = [&](skinkit::SkinWindow& tip) { return tip.find("提示信息")->text() == message; };
    program.waitForUi([&] { return (found = program.ui().findWindow("TipWindow", saying)) != nullptr; }, timeoutMs);
    return found;
}

// Clicks the tip's button; whether the tip went. A tip that stays is closed by the test,
// so that a failing test still ends.
bool AnswerClosesIt(ProgramWindow& program, skinkit::SkinWindow& tip, const char* button) {
    const HWND handle = tip.handle();
    Click(program.ui(), *tip.find(button));
    const bool closed = program.waitForUi([&] { return !IsWindow(handle); }, 3000);
    if (!closed) program.ui().run([&] { tip.close(); });
    program.ui().waitIdle();
    return closed;
}

void EditCell(ProgramWindow& program, int row, int column, const std::wstring& text) {
    DoubleClickAt(program.ui(), program.cell(row, column));
    KeyDown(VK_CONTROL);
    KeyPress('A');
    KeyUp(VK_CONTROL);
    TypeText(text);
    KeyPress(VK_RETURN);
    program.ui().waitIdle();
}

// Starts a reload of `count` accounts (already in Data.TXT) and holds it once it has filled
// a few rows: no load adds to the list while the lock is held.
std::unique_lock<std::mutex> HoldAReloadPartWay(ProgramWindow& program, int count) {
    auto rowCount = [&] { return program.list().GetRowCount(); };
    for (;;) {
        program.ui().run([&] { program.program().OnReload(); });
        // Each batch of rows asks the window for a repaint.
        EXPECT_TRUE(program.waitForUi([&] { return rowCount() >= 5; }));
        auto held = program.program().records().HoldListAgainstLoads();
        if (rowCount() < count) return held;
        held.unlock();
        program.waitForLoads();  // it was too quick: again
    }
}

// The load reports that it could not read the file while the top button's tip shows: that
// report opens on top of it, and both tips close with their own OK.
TEST_F(CommandOrder, ATipAskedForWhileAnotherShowsOpensOnTopAndBothClose) {
    ProgramWindow program(RecordFileFor(Accounts(3)));
    ReleasedAtTheEnd released;
    program.showPage(2);
    program.ui().setWaitsForBackgroundWork(false);
    HeldFiles::HoldNextRead(ERROR_ACCESS_DENIED);
    program.chooseFromMenu(1, kReload);
    ASSERT_TRUE(HeldFiles::Reached(HeldFiles::readReached));
    Click(program.ui(), *program.elements().sideButtons[0]);
    skinkit::SkinWindow* first = TipSaying(program, "伸缩菜单栏暂无");
    ASSERT_NE(first, nullptr);
    SetEvent(HeldFiles::readReleased);
    skinkit::SkinWindow* second = TipSaying(program, "没能读取 Data.TXT，账号没有显示");
    program.ui().setWaitsForBackgroundWork(true);
    ASSERT_NE(second, nullptr);

    EXPECT_TRUE(AnswerClosesIt(program, *second, "确定大"));
    ASSERT_EQ(TipSaying(program, "伸缩菜单栏暂无", 0), first);
    EXPECT_TRUE(AnswerClosesIt(program, *first, "确定大"));
    EXPECT_TRUE(IsWindowEnabled(program.window().handle()));
    EXPECT_FALSE(program.ui().windowExists("TipWindow"));
}

// The save waits while another program holds Data.TXT; the user reloads meanwhile. The
// reload shows what the save wrote.
TEST_F(CommandOrder, AReloadDuringASaveShowsTheSavedList) {
    Rows accounts = Accounts(3);
    ProgramWindow program(RecordFileFor(accounts));
    ReleasedAtTheEnd released;
    program.showPage(2);
    EditCell(program, 2, 3, L"新帐号");
    accounts[1][1] = "新帐号";
    ASSERT_EQ(program.rows(2, 10), accounts);

    program.ui().setWaitsForBackgroundWork(false);
    HeldFiles::HoldNextMove();
    program.chooseFromMenu(1, kSave);
    ASSERT_TRUE(HeldFiles::Reached(HeldFiles::moveReached));
    program.chooseFromMenu(1, kReload);
    SetEvent(HeldFiles::moveReleased);
    program.ui().setWaitsForBackgroundWork(true);
    program.ui().waitIdle();

    EXPECT_EQ(ReadRecordFile(), RecordFileFor(accounts));
    EXPECT_EQ(program.rows(2, 10), accounts);
    EXPECT_FALSE(program.ui().windowExists("TipWindow"));
}

// 添加 while a reload fills the list: the new account comes last, numbered after the
// loaded ones.
TEST_F(CommandOrder, AnAccountAddedDuringALoadComesLast) {
    const int count = 20000;
    const Rows accounts = Accounts(count);
    const std::vector<std::string> added = {"新类", "新帐号", "新密码", "", "", "", "", "", "https://new.cn"};
    ProgramWindow program(std::nullopt);
    ReleasedAtTheEnd released;
    program.showPage(3);
    program.ui().run([&] {
        for (size_t f = 0; f < added.size(); ++f) program.elements().formBoxes[f]->setText(added[f]);
    });
    WriteRecordFile(RecordFileFor(accounts));
    std::unique_lock<std::mutex> loadHeld = HoldAReloadPartWay(program, count);

    program.ui().setWaitsForBackgroundWork(false);
    Click(program.ui(), program.element("按钮EX_添加"));
    loadHeld.unlock();
    program.ui().setWaitsForBackgroundWork(true);
    skinkit::SkinWindow* tip = TipSaying(program, "添加成功");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(AnswerClosesIt(program, *tip, "确定大"));

    Rows expected = accounts;
    expected.push_back(added);
    EXPECT_EQ(program.rows(2, 10), expected);
    const Rows serials = program.rows(1, 1);
    ASSERT_EQ(serials.size(), expected.size());
    EXPECT_EQ(serials[count - 1][0], std::to_string(count));
    EXPECT_EQ(serials[count][0], std::to_string(count + 1));
}

// Three saves overlap: the first fails while the third writes. The second, overtaken
// before it could write, writes nothing, and the user hears nothing of the first's
// failure: the file holds the newest list.
TEST_F(CommandOrder, AnOvertakenSaveWritesNothingAndItsFailureIsNotToldOnceANewerOneWrote) {
    Rows accounts = Accounts(3);
    ProgramWindow program(RecordFileFor(accounts));
    ReleasedAtTheEnd released;
    program.showPage(2);
    HeldFiles::filesWritten = 0;

    program.ui().setWaitsForBackgroundWork(false);
    HeldFiles::HoldNextMove(ERROR_WRITE_PROTECT);
    program.chooseFromMenu(1, kSave);
    ASSERT_TRUE(HeldFiles::Reached(HeldFiles::moveReached));
    EditCell(program, 1, 3, L"第二次");
    program.chooseFromMenu(1, kSave);
    EditCell(program, 1, 3, L"第三次");
    program.chooseFromMenu(1, kSave);
    SetEvent(HeldFiles::moveReleased);
    program.ui().setWaitsForBackgroundWork(true);
    program.ui().waitIdle();

    accounts[0][1] = "第三次";
    EXPECT_EQ(ReadRecordFile(), RecordFileFor(accounts));
    EXPECT_FALSE(program.ui().windowExists("TipWindow"));
    EXPECT_EQ(HeldFiles::filesWritten, 2);  // the first save's and the third's
}

// Two saves overlap and both fail: the file does not hold the newest list, and the user is
// told so once, by the newer save.
TEST_F(CommandOrder, WhenTheNewerSaveFailsTooTheUserIsToldOnce) {
    const std::string file = RecordFileFor(Accounts(3));
    ProgramWindow program(file);
    ReleasedAtTheEnd released;
    program.showPage(2);

    program.ui().setWaitsForBackgroundWork(false);
    HeldFiles::HoldNextMove(ERROR_WRITE_PROTECT);
    program.chooseFromMenu(1, kSave);
    ASSERT_TRUE(HeldFiles::Reached(HeldFiles::moveReached));
    SetFileAttributesA(recordfile::RecordFilePath().c_str(), FILE_ATTRIBUTE_READONLY);
    EditCell(program, 1, 3, L"第二次");
    program.chooseFromMenu(1, kSave);
    SetEvent(HeldFiles::moveReleased);
    program.ui().setWaitsForBackgroundWork(true);

    skinkit::SkinWindow* tip = TipSaying(program, "账号没有保存！");
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(program.ui().run([&] { return tip->find("提示详细信息")->text(); }).find("只读"), std::string::npos);
    EXPECT_TRUE(AnswerClosesIt(program, *tip, "确定大"));
    EXPECT_FALSE(program.ui().windowExists("TipWindow"));
    SetFileAttributesA(recordfile::RecordFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadRecordFile(), file);
}

// What Windows is told while a save runs, and what it waits for when it ends the session
// anyway: the save's file in place, whichever step the save was at.
class SessionEnd : public CommandOrder {
protected:
    void SetUp() override {
        CommandOrder::SetUp();
        ResetEvent(endSessionArrived);
        hook = SharedUiThread().run(
            [] { return SetWindowsHookExW(WH_CALLWNDPROC, WatchForEndSession, nullptr, GetCurrentThreadId()); });
        ASSERT_NE(hook, nullptr);
    }
    void TearDown() override {
        SharedUiThread().run([&] { UnhookWindowsHookEx(hook); });
        CommandOrder::TearDown();
    }
    // Sends WM_ENDSESSION on a thread of its own and returns once the window has it; once
    // the message has returned, `fileThen` holds Data.TXT as it was at that moment.
    void endSessionMeanwhile() {
        sender = std::thread([this] {
            SendMessageW(window, WM_ENDSESSION, TRUE, 0);
            fileThen = ReadRecordFile();
        });
        EXPECT_EQ(WaitForSingleObject(endSessionArrived, 10000), WAIT_OBJECT_0);
    }
    static BOOL MayEnd(HWND window) { return static_cast<BOOL>(SendMessageW(window, WM_QUERYENDSESSION, 0, 0)); }

    HWND window = nullptr;
    std::thread sender;
    std::string fileThen;

private:
    static LRESULT CALLBACK WatchForEndSession(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && reinterpret_cast<CWPSTRUCT*>(lParam)->message == WM_ENDSESSION)
            SetEvent(endSessionArrived);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HANDLE endSessionArrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HHOOK hook = nullptr;
};

// Windows ends the session while a delete waits for a load: the session ends only once
// the delete is saved.
TEST_F(SessionEnd, ADeleteWaitingForALoadIsSavedBeforeTheSessionEnds) {
    const int count = 20000;
    const Rows accounts = Accounts(count);
    ProgramWindow program(std::nullopt);
    ReleasedAtTheEnd released;
    window = program.window().handle();
    program.showPage(2);
    EXPECT_TRUE(MayEnd(window));
    WriteRecordFile(RecordFileFor(accounts));
    std::unique_lock<std::mutex> loadHeld = HoldAReloadPartWay(program, count);

    program.ui().setWaitsForBackgroundWork(false);
    program.chooseFromMenu(3, kDelete);
    skinkit::SkinWindow* confirmation = TipSaying(program, "确定要删除吗？");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(AnswerClosesIt(program, *confirmation, "确定小"));
    EXPECT_FALSE(MayEnd(window));

    endSessionMeanwhile();
    loadHeld.unlock();
    sender.join();
    program.ui().setWaitsForBackgroundWork(true);
    Rows expected = accounts;
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(fileThen, RecordFileFor(expected));
    program.ui().waitIdle();
    EXPECT_TRUE(MayEnd(window));
}

// Windows ends the session while a save's move waits for another program: the session
// ends only once the file is in place.
TEST_F(SessionEnd, ASaveInItsMoveIsInPlaceBeforeTheSessionEnds) {
    Rows accounts = Accounts(3);
    ProgramWindow program(RecordFileFor(accounts));
    ReleasedAtTheEnd released;
    window = program.window().handle();
    program.showPage(2);
    EditCell(program, 1, 3, L"改过");
    accounts[0][1] = "改过";

    program.ui().setWaitsForBackgroundWork(false);
    HeldFiles::HoldNextMove();
    program.chooseFromMenu(1, kSave);
    ASSERT_TRUE(HeldFiles::Reached(HeldFiles::moveReached));
    EXPECT_FALSE(MayEnd(window));
    endSessionMeanwhile();
    SetEvent(HeldFiles::moveReleased);
    sender.join();
    program.ui().setWaitsForBackgroundWork(true);
    EXPECT_EQ(fileThen, RecordFileFor(accounts));
    program.ui().waitIdle();
    EXPECT_TRUE(MayEnd(window));
}

}  // namespace
