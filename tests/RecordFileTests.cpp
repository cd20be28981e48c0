// Loading Data.TXT into the record list and saving it back, on a real list in a real window.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/BackgroundWork.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Threads.h"
#include "platform/skinkit/SkinWindow.h"
#include "mainwindow/RecordColumns.h"
#include "mainwindow/RecordListAccounts.h"
#include "platform/skinkit/SuperListBox.h"
#include "recordfile/Digest.h"
#include "recordfile/RecordCodec.h"
#include "recordfile/RecordFile.h"
#include "recordfile/RecordText.h"
#include "tests/FilesBeside.h"
#include "tests/ui/UiDriver.h"

using namespace recordfile;
using Rows = std::vector<std::vector<std::string>>;

namespace {

skinkit::WindowDefinition ListWindow() {
    skinkit::WindowDefinition w;
    w.name = "ListWindow";
    w.width = 820;
    w.height = 520;
    skinkit::ElementDefinition list;
    list.name = "超级列表框EX_簿藏";
    list.kind = skinkit::ElementKind::SuperListBox;
    list.left = 10;
    list.top = 10;
    list.width = 756;
    list.height = 420;
    w.elements.push_back(list);
    return w;
}

std::string FileTextOf(const std::string& recordText) { return *EncodeRecordText(recordText, TagKeyText); }

std::string WithForeignTag(std::string fileText) {
    fileText.back() = fileText.back() == '0' ? '1' : '0';
    return fileText;
}

BOOL WINAPI AcquireNothing(HCRYPTPROV*, LPCSTR, LPCSTR, DWORD, DWORD) { return FALSE; }

std::vector<std::string> Account(int n) {
    std::string s = std::to_string(n);
    return {"游戏" + s, "user" + s, "密码" + s, "138" + s, s + "@mail.cn", "1101" + s, "张" + s, "备注" + s,
            "https://example.com/" + s};
}

// The file layer's calls with faults a test can turn on: reads that find the file in use,
// a write that waits until the test lets it go on, writes and creations that fail as a full
// disk or a closed folder would, moves that another program blocks for a moment.
struct FileFaults {
    static inline std::atomic<int> readsInUse{0}, readAttempts{0};
    static inline std::atomic<int> movesBlocked{0}, moveAttempts{0};
    static inline std::atomic<DWORD> writeError{0}, createError{0};
    static inline HANDLE writeHeld = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    static inline HANDLE writeReleased = CreateEventW(nullptr, TRUE, TRUE, nullptr);

    static void Reset() {
        readsInUse = readAttempts = movesBlocked = moveAttempts = 0;
        writeError = createError = 0;
        ResetEvent(writeHeld);
        SetEvent(writeReleased);
    }
    static void HoldNextWrite() { ResetEvent(writeReleased); }
    static void ReleaseWrite() { SetEvent(writeReleased); }

    static const runtime::FileApi& Api() {
        static const runtime::FileApi api = {
            [](const char* path) -> void* {
                ++readAttempts;
                if (readsInUse > 0 && readsInUse-- > 0) return Fail(ERROR_SHARING_VIOLATION);
                return Real().openForReading(path);
            },
            [](const char* path) -> void* {
                if (DWORD error = createError) return Fail(error);
                return Real().createNew(path);
            },
            [](void* file, const char* bytes, unsigned long size, unsigned long* written) {
                SetEvent(writeHeld);
                WaitForSingleObject(writeReleased, INFINITE);
                if (DWORD error = writeError) {
                    SetLastError(error);
                    return false;
                }
                return Real().write(file, bytes, size, written);
            },
            [](void* file) { return Real().flush(file); },
            [](void* file) { Real().close(file); },
            [](const char* from, const char* to) {
                ++moveAttempts;
                if (movesBlocked > 0 && movesBlocked-- > 0) {
                    SetLastError(ERROR_ACCESS_DENIED);
                    return false;
                }
                return Real().moveOver(from, to);
            },
        };
        return api;
    }

private:
    static const runtime::FileApi& Real() { return runtime::WindowsFileApi(); }
    static void* Fail(DWORD error) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
};

// What the newest finished load found, as the main window would be told.
std::atomic<int> lastFinding{-1};
void RecordFinding(LoadFinding finding) { lastFinding = static_cast<int>(finding); }

std::vector<std::string> FilesBesideRecordFile() { return testfiles::FilesBeside(RecordFilePath()); }

void RemoveFilesBesideRecordFile() {
    const std::string folder = runtime::ExecutableDirectory() + "\\";
    for (const std::string& name : FilesBesideRecordFile()) DeleteFileA((folder + name).c_str());
}

// The main window's list seam with a load that can be held: the next batch of accounts a
// load adds waits, inside the load, until the test lets it go on.
class HeldAccountList : public AccountList {
public:
    explicit HeldAccountList(AccountList& list) : list_(list) {}
    ~HeldAccountList() override {
        CloseHandle(reached_);
        CloseHandle(released_);
    }
    void holdNextBatch() {
        ResetEvent(reached_);
        ResetEvent(released_);
        holding_ = true;
    }
    bool waitUntilHeld() { return WaitForSingleObject(reached_, 10000) == WAIT_OBJECT_0; }
    void release() { SetEvent(released_); }

    int AccountCount() const override { return list_.AccountCount(); }
    void RemoveAllAccounts() override { list_.RemoveAllAccounts(); }
    void AppendAccounts(const std::vector<AccountFields>& accounts, int firstNumber) override {
        if (holding_.exchange(false)) {
            SetEvent(reached_);
            WaitForSingleObject(released_, INFINITE);
        }
        list_.AppendAccounts(accounts, firstNumber);
    }
    TextRead AppendAccountsText(int first, int count, std::string_view separator, std::string_view lineEnd,
                                std::string& out, std::vector<TextPlace>* endingEmpty) const override {
        return list_.AppendAccountsText(first, count, separator, lineEnd, out, endingEmpty);
    }
    recordfile::Account AccountAt(int number) const override { return list_.AccountAt(number); }

private:
    AccountList& list_;
    std::atomic<bool> holding_{false};
    HANDLE reached_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE released_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);
};

// A real record list in a real window, as the main window fills and reads it, with the file
// beside the test program.
class RecordFile : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui.run([] { return new skinkit::SkinWindow(ListWindow()); });
        list = &window->get<skinkit::SuperListBox>("超级列表框EX_簿藏");
        ui.run([&] { mainwindow::SetUpRecordListColumns(*list); });
        accountList = std::make_unique<mainwindow::RecordListAccounts>(*list);
        heldList = std::make_unique<HeldAccountList>(*accountList);
        records = std::make_unique<recordfile::RecordFile>(*heldList, RecordFinding);
        FileFaults::Reset();
        runtime::UseFileApi(FileFaults::Api());
        RemoveFile();
        RemoveFilesBesideRecordFile();
    }
    void TearDown() override {
        heldList->release();
        WaitForLoads();
        runtime::UseFileApi(runtime::WindowsFileApi());
        records.reset();
        heldList.reset();
        accountList.reset();
        RemoveFile();
        RemoveFilesBesideRecordFile();
        ui.run([&] { delete window; });
    }
    static void RemoveFile() {
        SetFileAttributesA(RecordFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(RecordFilePath().c_str());
    }
    static void WriteFile(const std::string& bytes) { ASSERT_TRUE(runtime::WriteWholeFileSafely(RecordFilePath(), bytes)); }
    static void WaitForLoads() { ASSERT_TRUE(runtime::WaitForBackgroundWork(30000)); }
    LoadFinding Load() {
        lastFinding = -1;
        records->LoadRecords();
        return static_cast<LoadFinding>(lastFinding.load());
    }
    Rows rows(int firstColumn = 1, int lastColumn = 11) {
        return ui.run([&] {
            Rows result;
            for (int r = 1; r <= list->GetRowCount(); ++r) {
                std::vector<std::string> row;
                for (int c = firstColumn; c <= lastColumn; ++c) row.push_back(list->GetCellText(r, c));
                result.push_back(row);
            }
            return result;
        });
    }
    void fill(const Rows& accounts) {
        ui.run([&] {
            list->DeleteAllRows();
            for (const auto& account : accounts) {
                int r = list->AppendRow(true);
                list->SetCellText(r, 1, std::to_string(r));
                for (size_t f = 0; f < account.size(); ++f) list->SetCellText(r, static_cast<int>(f) + 2, account[f]);
                list->SetCellText(r, 11, "打开网址");
            }
            list->Refresh();
        });
    }
    SaveResult save(const std::string& path = RecordFilePath()) {
        return ui.run([&] { return records->SaveListToFile(path, "----"); });
    }
    static bool Written(const SaveResult& result) { return result.outcome == SaveResult::Written; }
    static std::string RecordTextOnDisk() { return DecodeRecordText(runtime::ReadWholeFile(RecordFilePath()), TagKeyText); }

    uitest::UiThread& ui = uitest::SharedUiThread();
    skinkit::SkinWindow* window = nullptr;
    skinkit::SuperListBox* list = nullptr;
    std::unique_ptr<mainwindow::RecordListAccounts> accountList;
    std::unique_ptr<HeldAccountList> heldList;
    std::unique_ptr<recordfile::RecordFile> records;
};

TEST_F(RecordFile, LoadGivesOneRowPerLine) {
    struct Case {
        const char* what;
        bool writeFile;
        std::string fileText;
        Rows expected;  // columns 1 to 11
    };
    const std::string nineLetters = "a----b----c----d----e----f----g----h----i\r\n";
    const Case cases[] = {
        {"no file", false, "", {}},
        {"a foreign tag", true, WithForeignTag(FileTextOf(nineLetters)), {}},
        {"the tag alone", true, FileTextOf(""), {}},
        {"lines without a separator", true, FileTextOf("word\r\nother\r\n"), {}},
        {"three accounts",
         true,
         FileTextOf("a----b----c----d----e----f----g----h----i\r\n"
                    "--------------------------------\r\n"  // eight separators: nine empty fields
                    "类别----帐号----密码----手机----邮箱----身份证----姓名----备注----\r\n"),
         {{"1", "a", "b", "c", "d", "e", "f", "g", "h", "i", "打开网址"},
          {"2", "", "", "", "", "", "", "", "", "", "打开网址"},
          {"3", "类别", "帐号", "密码", "手机", "邮箱", "身份证", "姓名", "备注", "", "打开网址"}}},
        {"short, long and empty lines",
         true,
         FileTextOf("a----b\r\n\r\n1----2----3----4----5----6----7----8----9----10----11"),
         {{"1", "a", "b", "", "", "", "", "", "", "", "打开网址"},
          {"2", "1", "2", "3", "4", "5", "6", "7", "8", "9----10----11", "打开网址"}}},
    };
    for (const Case& c : cases) {
        RemoveFile();
        if (c.writeFile) WriteFile(c.fileText);
        fill({Account(99)});  // whatever the list held goes
        records->LoadRecords();
        EXPECT_EQ(rows(), c.expected) << c.what;
    }
}

TEST_F(RecordFile, SavedAccountsLoadBackWithEveryField) {
    Rows accounts = {Account(1), Account(2), {"", "", "", "", "", "", "", "", ""}, Account(4)};
    accounts[1][8] = "";  // an empty web address ends the line with the separator
    fill(accounts);
    ASSERT_TRUE(Written(save()));

    std::vector<std::vector<std::string>> lines;
    for (const auto& a : accounts) lines.push_back(a);
    EXPECT_EQ(runtime::ReadWholeFile(RecordFilePath()), FileTextOf(JoinRecordText(lines, "----")));

    fill({});
    records->LoadRecords();
    EXPECT_EQ(rows(2, 10), accounts);
    Rows serialsAndLinks = rows(1, 1);
    EXPECT_EQ(serialsAndLinks, (Rows{{"1"}, {"2"}, {"3"}, {"4"}}));
}

TEST_F(RecordFile, ALineOfMoreThanNineFieldsIsWrittenBackAsItWas) {
    const std::string recordText = "1----2----3----4----5----6----7----8----9----10----11\r\n";
    WriteFile(FileTextOf(recordText));
    records->LoadRecords();
    ASSERT_TRUE(Written(save()));
    EXPECT_EQ(DecodeRecordText(runtime::ReadWholeFile(RecordFilePath()), TagKeyText), recordText);
}

TEST_F(RecordFile, AnEmptyListSavesTheTagAlone) {
    fill({});
    ASSERT_TRUE(Written(save()));
    EXPECT_EQ(runtime::ReadWholeFile(RecordFilePath()), RecordFileTag(TagKeyText));
}

TEST_F(RecordFile, ASaveThatFailsSaysWhyAndLeavesTheOldFileWhole) {
    const std::string old = FileTextOf(JoinRecordText({Account(1)}, "----"));
    CryptoApi noDigest = WindowsCryptoApi();
    noDigest.acquire = AcquireNothing;
    HANDLE held = INVALID_HANDLE_VALUE;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        runtime::FileProblem expected;
        const CryptoApi* api = &WindowsCryptoApi();
        std::string path = RecordFilePath();
    };
    const Case cases[] = {
        {"an empty path", [] {}, runtime::FileProblem::NotFound, &WindowsCryptoApi(), ""},
        {"a read-only file", [] { SetFileAttributesA(RecordFilePath().c_str(), FILE_ATTRIBUTE_READONLY); },
         runtime::FileProblem::ReadOnly},
        {"a full disk", [] { FileFaults::writeError = ERROR_DISK_FULL; }, runtime::FileProblem::DiskFull},
        {"a folder that may not be written", [] { FileFaults::createError = ERROR_ACCESS_DENIED; },
         runtime::FileProblem::NoAccess},
        {"a file another program holds open",
         [&] {
             held = CreateFileA(RecordFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         runtime::FileProblem::InUse},
        {"no digest, so no tag", [] {}, runtime::FileProblem::Other, &noDigest},
    };
    for (const Case& c : cases) {
        FileFaults::Reset();
        RemoveFile();
        WriteFile(old);
        fill({Account(7), Account(8)});
        c.arrange();
        const SaveResult result =
            ui.run([&] { return records->SaveListToFile(c.path, "----", *c.api); });
        if (held != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));
        SetFileAttributesA(RecordFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(result.outcome, SaveResult::NotWritten) << c.what;
        EXPECT_EQ(result.problem, c.expected) << c.what;
        EXPECT_EQ(runtime::ReadWholeFile(RecordFilePath()), old) << c.what;
        EXPECT_TRUE(FilesBesideRecordFile().empty()) << c.what;
    }
}

// Another copy of the program reading the file blocks the move for a moment.
TEST_F(RecordFile, AMoveBlockedForAMomentIsTriedAgain) {
    WriteFile(FileTextOf(JoinRecordText({Account(1)}, "----")));
    fill({Account(2)});
    FileFaults::moveAttempts = 0;
    FileFaults::movesBlocked = 3;
    ASSERT_TRUE(Written(save()));
    EXPECT_EQ(FileFaults::moveAttempts, 4);
    EXPECT_EQ(RecordTextOnDisk(), JoinRecordText({Account(2)}, "----"));
}

TEST_F(RecordFile, AFileInUseAtLoadIsTriedAgainBeforeTheLoadGivesUp) {
    const Rows accounts = {Account(1), Account(2)};
    WriteFile(FileTextOf(JoinRecordText(accounts, "----")));
    FileFaults::readsInUse = 3;
    EXPECT_EQ(Load(), LoadFinding::Accounts);
    EXPECT_EQ(FileFaults::readAttempts, 4);
    EXPECT_EQ(rows(2, 10), accounts);

    FileFaults::readsInUse = 1000000;  // held for good: the load gives up after a while
    EXPECT_EQ(Load(), LoadFinding::InUse);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(records->RecordFileUnread(RecordFilePath()));
}

// A file that exists but cannot be read is never replaced before it has been kept.
TEST_F(RecordFile, AFileTheLoadCouldNotReadIsKeptBeforeTheFirstSaveReplacesIt) {
    std::string damaged = FileTextOf(JoinRecordText({Account(1), Account(2)}, "----"));
    damaged.pop_back();  // one byte cut off the end of the tag
    const std::string keptFirst = RecordFilePath() + ".unreadable-1", keptSecond = RecordFilePath() + ".unreadable-2";
    for (const std::string& expectedCopy : {keptFirst, keptSecond}) {
        RemoveFile();
        WriteFile(damaged);
        EXPECT_EQ(Load(), LoadFinding::NotARecordFile);
        EXPECT_TRUE(rows().empty());
        EXPECT_EQ(runtime::ReadWholeFile(RecordFilePath()), damaged);

        fill({Account(3)});
        const SaveResult first = save();
        ASSERT_TRUE(Written(first));
        EXPECT_EQ(first.keptAs, expectedCopy);  // the earlier copy is never overwritten
        EXPECT_EQ(runtime::ReadWholeFile(expectedCopy), damaged);
        EXPECT_EQ(RecordTextOnDisk(), JoinRecordText({Account(3)}, "----"));
        EXPECT_EQ(save().keptAs, "");  // kept once
    }
    EXPECT_EQ(runtime::ReadWholeFile(keptFirst), damaged);
}

TEST_F(RecordFile, NoFileAnEmptyFileAndTheTagAloneLoadNothingAndNeedNoKeeping) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
    };
    const Case cases[] = {{"no file", std::nullopt}, {"an empty file", ""}, {"the tag alone", FileTextOf("")}};
    for (const Case& c : cases) {
        RemoveFile();
        if (c.file) WriteFile(*c.file);
        EXPECT_EQ(Load(), LoadFinding::NoAccounts) << c.what;
        fill({Account(4)});
        const SaveResult result = save();
        EXPECT_TRUE(Written(result)) << c.what;
        EXPECT_EQ(result.keptAs, "") << c.what;
    }
}

// A line of fewer than nine fields whose last field ends with "-" cannot be written as a
// full line: the "-" would join the separator after it. It is written back as it was.
TEST_F(RecordFile, ARowLoadedFromAShortLineSavesBackTheSame) {
    const std::string lines[] = {"site----user----pass-", "a----b", "a----b----c----d----e----f----g----h-",
                                 "1----2----3----4----5----6----7----8----9-"};
    for (const std::string& line : lines) {
        WriteFile(FileTextOf(line + "\r\n"));
        Load();
        const Rows loaded = rows();
        ASSERT_TRUE(Written(save())) << line;
        Load();
        EXPECT_EQ(rows(), loaded) << line;
        if (line.back() == '-') {
            EXPECT_EQ(RecordTextOnDisk(), line + "\r\n");
        }
    }
}

Rows ManyAccounts(int count, int offset = 0) {
    Rows accounts;
    for (int i = 1; i <= count; ++i) accounts.push_back(Account(i + offset));
    return accounts;
}

TEST_F(RecordFile, ANewerLoadSupersedesARunningOne) {
    WriteFile(FileTextOf(JoinRecordText(ManyAccounts(20000), "----")));
    heldList->holdNextBatch();
    runtime::StartThread(recordfile::RecordFile::LoadRecordsThread, records.get());
    ASSERT_TRUE(heldList->waitUntilHeld());  // the first load is filling the list

    const Rows newer = ManyAccounts(3, 500000);
    WriteFile(FileTextOf(JoinRecordText(newer, "----")));
    runtime::StartThread(recordfile::RecordFile::LoadRecordsThread, records.get());
    heldList->release();
    WaitForLoads();
    EXPECT_EQ(rows(2, 10), newer);
}

TEST_F(RecordFile, ASaveDuringALoadWaitsForTheWholeList) {
    const Rows accounts = ManyAccounts(5000);
    const std::string fileText = FileTextOf(JoinRecordText(accounts, "----"));
    WriteFile(fileText);
    heldList->holdNextBatch();
    runtime::StartThread(recordfile::RecordFile::LoadRecordsThread, records.get());
    ASSERT_TRUE(heldList->waitUntilHeld());
    // The load goes on only once the save has begun waiting for it.
    const SaveResult saved = ui.run([&] {
        ui.post([&] { heldList->release(); });
        return records->SaveListToFile(RecordFilePath(), "----");
    });
    ASSERT_TRUE(Written(saved));
    EXPECT_EQ(runtime::ReadWholeFile(RecordFilePath()), fileText);
}

TEST_F(RecordFile, ASaveStartedDuringAnotherSaveWinsWithItsNewerSnapshot) {
    fill(ManyAccounts(20000));
    const Rows newer = ManyAccounts(2, 900);
    bool innerRan = false;
    ui.run([&] {
        // Runs inside the outer save, while it lets window messages through as it encodes.
        ui.post([&] {
            innerRan = true;
            list->DeleteAllRows();
            for (const auto& account : newer) {
                int r = list->AppendRow(false);
                for (size_t f = 0; f < account.size(); ++f) list->SetCellText(r, static_cast<int>(f) + 2, account[f]);
            }
            records->SaveListToFile(RecordFilePath(), "----");
        });
        records->SaveListToFile(RecordFilePath(), "----");
    });
    ASSERT_TRUE(innerRan);
    EXPECT_EQ(DecodeRecordText(runtime::ReadWholeFile(RecordFilePath()), TagKeyText), JoinRecordText(newer, "----"));
}

// Two saves overlap: the second is asked for while the first writes. Both finish, and the
// file holds the second's snapshot.
TEST_F(RecordFile, ASaveAskedForDuringAnotherSavesWriteFinishesAndWins) {
    fill(ManyAccounts(50));
    const Rows newer = ManyAccounts(2, 900);
    std::promise<void> firstDone, secondStarted, secondDone;
    SaveResult first, second;
    FileFaults::HoldNextWrite();
    ui.post([&] {
        first = records->SaveListToFile(RecordFilePath(), "----");
        firstDone.set_value();
    });
    ASSERT_EQ(WaitForSingleObject(FileFaults::writeHeld, 10000), WAIT_OBJECT_0);
    ui.post([&] {
        secondStarted.set_value();
        fill(newer);
        second = records->SaveListToFile(RecordFilePath(), "----");
        secondDone.set_value();
    });
    const auto finished = [](std::promise<void>& done) {
        return done.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    };
    ASSERT_TRUE(finished(secondStarted));
    ui.run([] {});  // handled only where the second save lets events run: it has its snapshot
    FileFaults::ReleaseWrite();
    ASSERT_TRUE(finished(firstDone) && finished(secondDone));
    EXPECT_TRUE(Written(first));
    EXPECT_TRUE(Written(second));
    EXPECT_EQ(RecordTextOnDisk(), JoinRecordText(newer, "----"));
}

// The rows of a big list are read in runs with the window's events handled in between; an
// edit that runs in between must not leave the file with a mix of before and after.
TEST_F(RecordFile, AnEditDuringTheReadingOfABigListNeverGivesAMix) {
    const Rows accounts = ManyAccounts(25000);
    fill(accounts);
    Rows edited = accounts;
    edited.front()[1] = edited.back()[1] = "edited";
    const SaveResult result = ui.run([&] {
        ui.post([&] {
            list->SetCellText(1, 3, "edited");
            list->SetCellText(25000, 3, "edited");
        });
        return records->SaveListToFile(RecordFilePath(), "----");
    });
    ASSERT_TRUE(Written(result));
    const std::string onDisk = RecordTextOnDisk();
    EXPECT_TRUE(onDisk == JoinRecordText(accounts, "----") || onDisk == JoinRecordText(edited, "----"));
    EXPECT_EQ(rows(2, 10), edited);
}

}  // namespace
