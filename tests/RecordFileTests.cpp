// Loading Data.TXT into the record list and saving it back, on a real list in a real window.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cctype>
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

// The file a build with another scramble byte writes.
std::string FileTextScrambledWith(unsigned char scramble, const std::string& recordText) {
    std::string body;
    for (char c : recordText) body += ByteToHex(static_cast<unsigned char>(c) ^ scramble);
    return body + RecordFileTag(TagKeyText);
}

std::string LowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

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

void FillList(skinkit::SuperListBox& list, const Rows& accounts) {
    uitest::SharedUiThread().run([&] {
        list.DeleteAllRows();
        for (const auto& account : accounts) {
            int r = list.AppendRow(true);
            list.SetCellText(r, 1, std::to_string(r));
            for (size_t f = 0; f < account.size(); ++f) list.SetCellText(r, static_cast<int>(f) + 2, account[f]);
            list.SetCellText(r, 11, "打开网址");
        }
        list.Refresh();
    });
}

// A real record list in a real window, as the main window fills and reads it, with its
// record file: one copy of the program as far as Data.TXT is concerned.
struct ProgramCopy {
    ProgramCopy() {
        window = ui.run([] { return new skinkit::SkinWindow(ListWindow()); });
        list = &window->get<skinkit::SuperListBox>("超级列表框EX_簿藏");
        ui.run([&] { mainwindow::SetUpRecordListColumns(*list); });
        accounts = std::make_unique<mainwindow::RecordListAccounts>(*list);
        records = std::make_unique<recordfile::RecordFile>(*accounts);
    }
    ~ProgramCopy() {
        records.reset();
        accounts.reset();
        ui.run([&] { delete window; });
    }
    SaveResult save() { return ui.run([&] { return records->SaveListToFile(RecordFilePath(), "----"); }); }

    uitest::UiThread& ui = uitest::SharedUiThread();
    skinkit::SkinWindow* window = nullptr;
    skinkit::SuperListBox* list = nullptr;
    std::unique_ptr<mainwindow::RecordListAccounts> accounts;
    std::unique_ptr<recordfile::RecordFile> records;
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
    void fill(const Rows& accounts) { FillList(*list, accounts); }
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
        {"lower-case digits",
         true,
         LowerCase(FileTextOf(nineLetters).substr(0, 86)) + RecordFileTag(TagKeyText),
         {{"1", "a", "b", "c", "d", "e", "f", "g", "h", "i", "打开网址"}}},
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

// Hand-made and damaged files that still end with the tag: the bytes decide, not whether
// accounts came out. Each is named at load, shows no account, and is kept by the first save.
TEST_F(RecordFile, AFileThatDoesNotReadExactlyIsNamedNotLoadedAndKept) {
    const std::string recordText = JoinRecordText({Account(1), Account(2), Account(3)}, "----");
    const std::string good = FileTextOf(recordText);
    const std::string body = good.substr(0, good.size() - 9), tag = good.substr(good.size() - 9);
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"a UTF-8 byte order mark first", "\xEF\xBB\xBF" + good},
        {"one digit more", body + "A" + tag},
        {"one digit less", body.substr(1) + tag},
        {"a zero byte first", ByteToHex(ScrambleByte) + good},
        {"CR LF inside the digits", body.substr(0, 40) + "\r\n" + body.substr(40) + tag},
        {"random digits before the tag", "0123456789ABCDEF01" + tag},
        {"no separator", FileTextOf("word\r\nother\r\n")},
        // 0x3C and 0x5B with the default scramble byte 0x5A.
        {"another scramble byte", FileTextScrambledWith(ScrambleByte ^ 0x66, recordText)},
        {"a scramble byte one bit off", FileTextScrambledWith(ScrambleByte ^ 0x01, recordText)},
    };
    const std::string kept = RecordFilePath() + ".unreadable-1";
    for (const auto& c : cases) {
        RemoveFile();
        RemoveFilesBesideRecordFile();
        WriteFile(c.file);
        fill({Account(9)});
        EXPECT_EQ(Load(), LoadFinding::NotARecordFile) << c.what;
        EXPECT_TRUE(rows().empty()) << c.what;

        fill({Account(4)});
        const SaveResult result = save();
        EXPECT_TRUE(Written(result)) << c.what;
        EXPECT_EQ(result.keptAs, kept) << c.what;
        EXPECT_EQ(runtime::ReadWholeFile(kept), c.file) << c.what;
        EXPECT_EQ(RecordTextOnDisk(), JoinRecordText({Account(4)}, "----")) << c.what;
    }
}

// Keeping an unreadable file fills the disk: the cut copy goes, the save says why, and the
// next save keeps the file again.
TEST_F(RecordFile, AKeptCopyCutShortByAFullDiskIsRemoved) {
    const std::string damaged = "\xEF\xBB\xBF" + FileTextOf(JoinRecordText({Account(1)}, "----"));
    WriteFile(damaged);
    EXPECT_EQ(Load(), LoadFinding::NotARecordFile);
    fill({Account(2)});
    FileFaults::writeError = ERROR_DISK_FULL;
    const SaveResult failed = save();
    EXPECT_EQ(failed.outcome, SaveResult::NotWritten);
    EXPECT_EQ(failed.problem, runtime::FileProblem::DiskFull);
    EXPECT_TRUE(FilesBesideRecordFile().empty());
    EXPECT_EQ(runtime::ReadWholeFile(RecordFilePath()), damaged);

    FileFaults::writeError = 0;
    const SaveResult saved = save();
    EXPECT_TRUE(Written(saved));
    EXPECT_EQ(runtime::ReadWholeFile(saved.keptAs), damaged);
}

std::vector<std::string> Names(int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) names.push_back(RecordFilePath() + ".changed-" + std::to_string(n));
    return names;
}

// Two copies of the program in one folder, each adding accounts and saving in turn: a save
// never replaces a file the other wrote since this copy last read or wrote it. It keeps that
// file beside and says so; no account of either copy is lost.
TEST_F(RecordFile, TwoCopiesInOneFolderNeverEraseEachOthersAccounts) {
    ProgramCopy other;
    Load();
    other.records->LoadRecords();  // neither finds a file
    Rows mine, theirs;
    int keptSoFar = 0;
    for (int round = 1; round <= 4; ++round) {
        mine.push_back(Account(round));
        fill(mine);
        const SaveResult myResult = save();
        ASSERT_TRUE(Written(myResult)) << round;
        // The other copy's file (its previous list), or, in the first round, none.
        ASSERT_EQ(myResult.keptChangedAs, Names(keptSoFar + 1, keptSoFar + (round > 1))) << round;
        keptSoFar += round > 1;
        if (round > 1) {
            EXPECT_EQ(DecodeRecordText(runtime::ReadWholeFile(myResult.keptChangedAs[0]), TagKeyText),
                      JoinRecordText(theirs, "----"));
        }

        theirs.push_back(Account(100 + round));
        FillList(*other.list, theirs);
        const SaveResult theirResult = other.save();
        ASSERT_TRUE(Written(theirResult)) << round;
        ASSERT_EQ(theirResult.keptChangedAs, Names(keptSoFar + 1, keptSoFar + 1)) << round;
        ++keptSoFar;
        EXPECT_EQ(DecodeRecordText(runtime::ReadWholeFile(theirResult.keptChangedAs[0]), TagKeyText),
                  JoinRecordText(mine, "----"));
        EXPECT_EQ(RecordTextOnDisk(), JoinRecordText(theirs, "----"));
    }
    // A copy that has read the file again replaces it as usual, and its own file too.
    Load();
    EXPECT_EQ(rows(2, 10), theirs);
    EXPECT_TRUE(save().keptChangedAs.empty());
    EXPECT_TRUE(save().keptChangedAs.empty());
}

// Any other program: one that writes the file in place, replaces it, creates it where there
// was none, or removes it.
TEST_F(RecordFile, AFileAnotherProgramWroteSinceTheLoadIsKeptBeforeTheSave) {
    const std::string before = FileTextOf(JoinRecordText({Account(1)}, "----"));
    const std::string written = FileTextOf(JoinRecordText({Account(2)}, "----"));
    const auto writeInPlace = [&] {
        HANDLE file = CreateFileA(RecordFilePath().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD done = 0;
        ::WriteFile(file, written.data(), static_cast<DWORD>(written.size()), &done, nullptr);
        CloseHandle(file);
    };
    const struct {
        const char* what;
        bool fileAtLoad;
        std::function<void()> meanwhile;
        bool kept;
    } cases[] = {
        {"written in place", true, writeInPlace, true},
        {"replaced", true, [&] { WriteFile(written); }, true},
        {"created", false, [&] { WriteFile(written); }, true},
        {"removed", true, [] { RemoveFile(); }, false},
        {"left alone", true, [] {}, false},
    };
    for (const auto& c : cases) {
        RemoveFile();
        RemoveFilesBesideRecordFile();
        if (c.fileAtLoad) WriteFile(before);
        Load();
        c.meanwhile();
        fill({Account(3)});
        const SaveResult result = save();
        ASSERT_TRUE(Written(result)) << c.what;
        ASSERT_EQ(result.keptChangedAs, Names(1, c.kept)) << c.what;
        if (c.kept) {
            EXPECT_EQ(runtime::ReadWholeFile(result.keptChangedAs[0]), written) << c.what;
        }
        EXPECT_EQ(RecordTextOnDisk(), JoinRecordText({Account(3)}, "----")) << c.what;
    }
}

// A save cut short by the end of its process left its new file; the next start removes it.
TEST_F(RecordFile, ALoadRemovesTheNewFileOfASaveCutShort) {
    WriteFile(FileTextOf(JoinRecordText({Account(1)}, "----")));
    const std::string leftover = RecordFilePath() + ".4000000000-1.new";  // no process has that id
    HANDLE file = CreateFileA(leftover.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_EQ(Load(), LoadFinding::Accounts);
    EXPECT_TRUE(FilesBesideRecordFile().empty());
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
        EXPECT_TRUE(result.keptChangedAs.empty()) << c.what;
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
        // Runs inside the outer save, while it lets window messages through as it waits for
        // its writer.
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
