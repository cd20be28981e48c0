// Loading Data.TXT into the record list and saving it back, on a real list in a real window.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/runtime/Files.h"
#include "platform/runtime/Threads.h"
#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/SuperListBox.h"
#include "recordfile/Digest.h"
#include "recordfile/RecordCodec.h"
#include "recordfile/RecordLoader.h"
#include "recordfile/RecordSaver.h"
#include "recordfile/RecordText.h"
#include "tests/ui/UiDriver.h"

using namespace recordfile;
using Rows = std::vector<std::vector<std::string>>;

namespace {

const std::vector<int> kFieldColumns(RecordFieldColumns.begin(), RecordFieldColumns.end());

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

// A real record list in a real window, with the file beside the test program.
class RecordFile : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui.run([] { return new skinkit::SkinWindow(ListWindow()); });
        list = &window->get<skinkit::SuperListBox>("超级列表框EX_簿藏");
        ui.run([&] {
            const char* titles[] = {"序号", "账号类别", "账号", "密码", "绑定手机号", "绑定邮箱", "防沉迷身份证",
                                    "防沉迷姓名", "备注", "网址", ""};
            const int widths[] = {40, 80, 100, 120, 90, 120, 0, 0, 130, 0, 60};
            const int styles[] = {0, 6, 6, 6, 6, 6, 6, 6, 6, 6, 2};
            for (int c = 0; c < 11; ++c) list->InsertColumn(c + 1, widths[c], titles[c], styles[c], true);
        });
        SetRecordList(list);
        RemoveFile();
    }
    void TearDown() override {
        WaitForLoads();
        SetRecordList(nullptr);
        RemoveFile();
        ui.run([&] { delete window; });
    }
    static void RemoveFile() {
        SetFileAttributesA(RecordFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(RecordFilePath().c_str());
    }
    static void WriteFile(const std::string& bytes) { ASSERT_TRUE(runtime::WriteWholeFileSafely(RecordFilePath(), bytes)); }
    static void WaitForLoads() {
        for (int i = 0; i < 2000 && LoadRunning(); ++i) Sleep(5);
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
    bool save() {
        return ui.run([&] { return SaveListToFile(*list, RecordFilePath(), kFieldColumns, "----"); });
    }

    uitest::UiThread& ui = uitest::SharedUiThread();
    skinkit::SkinWindow* window = nullptr;
    skinkit::SuperListBox* list = nullptr;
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
        LoadRecords();
        EXPECT_EQ(rows(), c.expected) << c.what;
    }
}

TEST_F(RecordFile, SavedAccountsLoadBackWithEveryField) {
    Rows accounts = {Account(1), Account(2), {"", "", "", "", "", "", "", "", ""}, Account(4)};
    accounts[1][8] = "";  // an empty web address ends the line with the separator
    fill(accounts);
    ASSERT_TRUE(save());

    std::vector<std::vector<std::string>> lines;
    for (const auto& a : accounts) lines.push_back(a);
    EXPECT_EQ(runtime::ReadWholeFile(RecordFilePath()), FileTextOf(JoinRecordText(lines, "----")));

    fill({});
    LoadRecords();
    EXPECT_EQ(rows(2, 10), accounts);
    Rows serialsAndLinks = rows(1, 1);
    EXPECT_EQ(serialsAndLinks, (Rows{{"1"}, {"2"}, {"3"}, {"4"}}));
}

TEST_F(RecordFile, ALineOfMoreThanNineFieldsIsWrittenBackAsItWas) {
    const std::string recordText = "1----2----3----4----5----6----7----8----9----10----11\r\n";
    WriteFile(FileTextOf(recordText));
    LoadRecords();
    ASSERT_TRUE(save());
    EXPECT_EQ(DecodeRecordText(runtime::ReadWholeFile(RecordFilePath()), TagKeyText), recordText);
}

TEST_F(RecordFile, AnEmptyListSavesTheTagAlone) {
    fill({});
    ASSERT_TRUE(save());
    EXPECT_EQ(runtime::ReadWholeFile(RecordFilePath()), RecordFileTag(TagKeyText));
}

TEST_F(RecordFile, AFailedSaveLeavesTheOldFileWhole) {
    const std::string old = FileTextOf(JoinRecordText({Account(1)}, "----"));
    WriteFile(old);
    fill({Account(7), Account(8)});

    EXPECT_FALSE(ui.run([&] { return SaveListToFile(*list, "", kFieldColumns, "----"); }));

    SetFileAttributesA(RecordFilePath().c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(save());
    SetFileAttributesA(RecordFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(runtime::ReadWholeFile(RecordFilePath()), old);

    HANDLE held = CreateFileA(RecordFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(save());
    CloseHandle(held);
    EXPECT_EQ(runtime::ReadWholeFile(RecordFilePath()), old);

    // No digest, no tag: nothing may be written, or the file would read back empty.
    CryptoApi noDigest = WindowsCryptoApi();
    noDigest.acquire = AcquireNothing;
    EXPECT_FALSE(ui.run([&] { return SaveListToFile(*list, RecordFilePath(), kFieldColumns, "----", noDigest); }));
    EXPECT_EQ(runtime::ReadWholeFile(RecordFilePath()), old);
}

Rows ManyAccounts(int count, int offset = 0) {
    Rows accounts;
    for (int i = 1; i <= count; ++i) accounts.push_back(Account(i + offset));
    return accounts;
}

TEST_F(RecordFile, ANewerLoadSupersedesARunningOne) {
    WriteFile(FileTextOf(JoinRecordText(ManyAccounts(20000), "----")));
    runtime::StartThread(LoadRecordsThread);
    for (int i = 0; i < 1000 && ui.run([&] { return list->GetRowCount(); }) == 0; ++i) Sleep(1);

    const Rows newer = ManyAccounts(3, 500000);
    WriteFile(FileTextOf(JoinRecordText(newer, "----")));
    runtime::StartThread(LoadRecordsThread);
    Sleep(50);
    WaitForLoads();
    EXPECT_EQ(rows(2, 10), newer);
}

TEST_F(RecordFile, ASaveDuringALoadWaitsForTheWholeList) {
    const Rows accounts = ManyAccounts(5000);
    const std::string fileText = FileTextOf(JoinRecordText(accounts, "----"));
    WriteFile(fileText);
    runtime::StartThread(LoadRecordsThread);
    for (int i = 0; i < 1000 && !LoadRunning(); ++i) Sleep(1);
    ASSERT_TRUE(save());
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
            SaveListToFile(*list, RecordFilePath(), kFieldColumns, "----");
        });
        SaveListToFile(*list, RecordFilePath(), kFieldColumns, "----");
    });
    ASSERT_TRUE(innerRan);
    EXPECT_EQ(DecodeRecordText(runtime::ReadWholeFile(RecordFilePath()), TagKeyText), JoinRecordText(newer, "----"));
}

}  // namespace
