// The whole program at work: adding, editing, deleting, saving, reloading and copying
// accounts, and opening their web addresses, with real input.
#include <gtest/gtest.h>
#include <windows.h>

#include <mutex>

#include "platform/runtime/Clipboard.h"
#include "platform/runtime/Files.h"
#include "recordfile/RecordCodec.h"
#include "recordfile/RecordFile.h"
#include "recordfile/RecordText.h"
#include "tests/ui/ProgramDriver.h"
#include "tests/ui/UrlRecording.h"

using namespace uitest;

namespace {

// The nine fields in column order (columns 2 to 10), each one distinct, so every save, reload and
// copy can be checked against a known value.
const std::vector<std::string> kFull = {"游戏", "玩家一号", "密码123", "13800001111", "wanjia@mail.cn",
                                        "110101199001011234", "张三", "常用号", "https://game.example.cn"};

// Types the nine fields into the entry form's boxes, in column order.
void FillForm(ProgramWindow& program, const std::vector<std::string>& fields) {
    auto& e = program.elements();
    // The boxes are in the order of the record columns, so fields[i] lands in column i + 2; fields
    // may hold at most nine entries.
    skinkit::EditBox* boxes[] = {&e.categoryBox, &e.accountBox, &e.passwordBox, &e.phoneBox, &e.emailBox,
                                 &e.idNumberBox, &e.nameBox,    &e.noteBox,     &e.webAddressBox};
    for (size_t i = 0; i < fields.size(); ++i) {
        Click(program.ui(), *boxes[i]);
        // The text is made wide inside run, on the user-interface thread, and then typed as real
        // key input.
        TypeText(program.ui().run([&] { return skinkit::Wide(fields[i]); }));
        // Waiting for the window to go idle lets each box take its text before the next click
        // moves the focus.
        program.ui().waitIdle();
    }
}

TEST(AccountCommands, AnAddedAccountIsSavedAndComesBackAtTheNextStart) {
    {
        // The first program is ended when this block closes, so the one started below reads the
        // file that this one saved.
        ProgramWindow program(std::nullopt);
        program.showPage(3);
        FillForm(program, kFull);
        Click(program.ui(), program.element("按钮EX_添加"));
        skinkit::SkinWindow* tip = program.waitForTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->find("提示信息")->text(), "添加成功");
        program.answerTip("确定大");
        EXPECT_EQ(program.currentPage(), 3);
        EXPECT_EQ(program.elements().accountBox.text(), "玩家一号");  // the boxes keep their texts
        program.showPage(2);
        // The save is chosen from the menu of row 1, the only row there is.
        program.chooseFromMenu(1, kSave);
    }
    ProgramWindow restarted(ReadRecordFile());
    Rows expected = {kFull};
    // Columns 2 to 10 hold the fields, and column 1 holds the serial number, which starts again at
    // 1 after the reload.
    EXPECT_EQ(restarted.rows(2, 10), expected);
    EXPECT_EQ(restarted.rows(1, 1), (Rows{{"1"}}));
}

TEST(AccountCommands, AnAccountAddedButNotSavedIsGoneAtTheNextStart) {
    const std::string file = RecordFileFor(Accounts(2));
    {
        ProgramWindow program(file);
        program.showPage(3);
        FillForm(program, kFull);
        Click(program.ui(), program.element("按钮EX_添加"));
        program.answerTip("确定大");
        // The added account comes third, after the two loaded ones, and is numbered 3.
        EXPECT_EQ(program.rows(1, 1), (Rows{{"1"}, {"2"}, {"3"}}));
    }
    // With no save, the file keeps the bytes it was started with.
    EXPECT_EQ(ReadRecordFile(), file);
}

TEST(AccountCommands, AFieldTheFileCouldNotReadBackIsRefusedAndKept) {
    ProgramWindow program(std::nullopt);
    program.showPage(3);
    std::vector<std::string> fields = kFull;
    // The account field now holds the separator, which FieldReadsBackWhole refuses.
    fields[1] = "ab----cd";
    FillForm(program, fields);
    Click(program.ui(), program.element("按钮EX_添加"));
    skinkit::SkinWindow* tip = program.waitForTip();
    ASSERT_NE(tip, nullptr);
    // The tip's detail line names the field that was refused.
    EXPECT_NE(tip->find("提示详细信息")->text().find("帐号"), std::string::npos);
    program.answerTip("确定大");
    EXPECT_EQ(program.rows().size(), 0u);
    EXPECT_EQ(program.elements().accountBox.text(), "ab----cd");
    // 清空 empties every box of the form, the last one included.
    Click(program.ui(), program.element("按钮EX_清空"));
    EXPECT_EQ(program.elements().accountBox.text(), "");
    EXPECT_EQ(program.elements().webAddressBox.text(), "");
}

TEST(AccountCommands, DeleteAsksThenRemovesRenumbersAndSaves) {
    const Rows five = Accounts(5);
    const std::string file = RecordFileFor(five);
    ProgramWindow program(file);
    program.showPage(2);

    // The delete on row 3 is asked three times: cancelled with 取消小, closed with Alt+F4, and
    // finally confirmed with 确定小.
    program.chooseFromMenu(3, kDelete);
    program.answerTip("取消小");
    EXPECT_EQ(program.rows(2, 10), five);

    program.chooseFromMenu(3, kDelete);
    ASSERT_NE(program.waitForTip(), nullptr);
    // Alt+F4 is sent again until the tip is gone; closing it that way deletes nothing and saves
    // nothing.
    EXPECT_TRUE(InputUntil(program.ui(), AltF4, [&] { return !program.ui().windowExists("TipWindow"); }));
    EXPECT_EQ(program.rows(2, 10), five);
    EXPECT_EQ(ReadRecordFile(), file);

    program.chooseFromMenu(3, kDelete);
    program.answerTip("确定小");
    // five[2] is row 3; the rows left are numbered 1 to 4 again, and the file is saved without a
    // separate save command.
    Rows four = {five[0], five[1], five[3], five[4]};
    EXPECT_EQ(program.rows(2, 10), four);
    EXPECT_EQ(program.rows(1, 1), (Rows{{"1"}, {"2"}, {"3"}, {"4"}}));
    EXPECT_EQ(ReadRecordFile(), RecordFileFor(four));
}

// The load has filled some rows and is held before the next when the user deletes row 3;
// a click on row 1 while the delete waits for the load does not change what is deleted.
TEST(AccountCommands, DeleteRemovesTheRowTheUserConfirmed) {
    // 20000 rows, so that the load is still filling the list when the hold is taken.
    const int count = 20000;
    const Rows accounts = Accounts(count);
    ProgramWindow program(std::nullopt);
    program.showPage(2);
    WriteRecordFile(RecordFileFor(accounts));
    // A reload fills the empty list; it is held once it has filled a few rows.
    std::unique_lock<std::mutex> loadHeld;
    auto rowCount = [&] { return program.list().GetRowCount(); };
    // If the load ended before the hold was taken, the list is emptied and the reload started
    // again until a hold lands while rows are still missing.
    while (!loadHeld) {
        program.ui().run([&] { program.program().OnReload(); });
        // Each batch of rows asks the window for a repaint.
        ASSERT_TRUE(program.waitForUi([&] { return rowCount() >= 5; }));
        auto held = program.program().records().HoldListAgainstLoads();
        if (rowCount() < count) {
            loadHeld = std::move(held);
        } else {
            // The lock is released first, so that the finished load's waiting work can end before
            // the list is cleared.
            held.unlock();
            program.waitForLoads();
            program.ui().run([&] { program.list().DeleteAllRows(); });
        }
    }
    // While the load is held, waiting for background work would not end, so the helpers below stop
    // waiting for it until the hold is released.
    program.ui().setWaitsForBackgroundWork(false);
    program.chooseFromMenu(3, kDelete);
    program.answerTip("确定小");
    // This click moves the current row to 1 while the confirmed delete is still waiting for the
    // load.
    ClickAt(program.ui(), program.cell(1, 3));
    EXPECT_EQ(program.ui().run([&] { return program.list().CurrentRow(); }), 1);
    // Releasing the hold lets the load finish; the delete then runs on the row that was confirmed.
    loadHeld.unlock();
    program.ui().setWaitsForBackgroundWork(true);
    program.ui().waitIdle();

    Rows expected = accounts;
    // Row 3 is removed, not row 1, even though row 1 is current.
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(program.rows(2, 10), expected);
    EXPECT_EQ(ReadRecordFile(), RecordFileFor(expected));
}

// A file that cannot be read is named at start and kept before a save replaces it; a save
// that cannot write says why.
TEST(AccountCommands, TheUserIsToldWhenTheFileCannotBeReadOrWritten) {
    // The first kept name gets the number 1; any copy left over from an earlier run is deleted
    // first.
    const std::string kept = recordfile::RecordFilePath() + ".unreadable-1";
    DeleteFileA(kept.c_str());
    std::string damaged = RecordFileFor(Accounts(2));
    // Dropping the last byte leaves a file that the program cannot read, and the start tip shows
    // that.
    damaged.pop_back();
    {
        ProgramWindow program(damaged);
        skinkit::SkinWindow* tip = program.waitForTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->find("提示信息")->text(), "没能读取 Data.TXT，账号没有显示");
        program.answerTip("确定大");
        // Reading fails without changing the file.
        EXPECT_EQ(ReadRecordFile(), damaged);

        program.showPage(3);
        FillForm(program, kFull);
        Click(program.ui(), program.element("按钮EX_添加"));
        program.answerTip("确定大");
        program.showPage(2);
        program.chooseFromMenu(1, kSave);
        tip = program.waitForTip();
        ASSERT_NE(tip, nullptr);
        // The save names where the unreadable file was kept, and the file itself then holds only
        // the added account.
        EXPECT_NE(tip->find("提示详细信息")->text().find("Data.TXT.unreadable-1"), std::string::npos);
        program.answerTip("确定大");
        EXPECT_EQ(runtime::ReadWholeFile(kept), damaged);
        EXPECT_EQ(ReadRecordFile(), RecordFileFor({kFull}));

        // A read-only file cannot be replaced, so the save that comes with the delete fails.
        SetFileAttributesA(recordfile::RecordFilePath().c_str(), FILE_ATTRIBUTE_READONLY);
        program.chooseFromMenu(1, kDelete);
        program.answerTip("确定小");
        tip = program.waitForTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->find("提示信息")->text(), "账号没有保存！");
        // The detail line names read-only as the reason.
        EXPECT_NE(tip->find("提示详细信息")->text().find("只读"), std::string::npos);
        program.answerTip("确定大");
        SetFileAttributesA(recordfile::RecordFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
        // The failed save leaves the file as it was, with the deleted account still in it.
        EXPECT_EQ(ReadRecordFile(), RecordFileFor({kFull}));
    }
    DeleteFileA(kept.c_str());
}

// Another program (a second copy, say) wrote Data.TXT after the program read it: the save
// keeps that file beside and says where.
TEST(AccountCommands, TheUserIsToldWhereAFileAnotherProgramWroteWasKept) {
    const std::string kept = recordfile::RecordFilePath() + ".changed-1";
    DeleteFileA(kept.c_str());
    ProgramWindow program(RecordFileFor(Accounts(2)));
    const std::string others = RecordFileFor(Accounts(3));
    // The file changes after the program has read it.
    WriteRecordFile(others);
    program.showPage(2);
    program.chooseFromMenu(1, kSave);
    skinkit::SkinWindow* tip = program.waitForTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->find("提示信息")->text(), "账号已保存");
    EXPECT_NE(tip->find("提示详细信息")->text().find("Data.TXT.changed-1"), std::string::npos);
    program.answerTip("确定大");
    EXPECT_EQ(runtime::ReadWholeFile(kept), others);
    // The kept name holds the other program's file, while Data.TXT gets the program's own two
    // accounts.
    EXPECT_EQ(ReadRecordFile(), RecordFileFor(Accounts(2)));
    DeleteFileA(kept.c_str());
}

TEST(AccountCommands, DeletingTheOnlyRowLeavesTheTagAlone) {
    ProgramWindow program(RecordFileFor(Accounts(1)));
    program.showPage(2);
    program.chooseFromMenu(1, kDelete);
    program.answerTip("确定小");
    EXPECT_EQ(program.rows().size(), 0u);
    // With the list empty, the file holds the tag alone.
    EXPECT_EQ(ReadRecordFile(), recordfile::RecordFileTag(recordfile::TagKeyText));
}

TEST(AccountCommands, ReloadBringsBackTheFileAndAddRecordKeepsTheList) {
    const Rows three = Accounts(3);
    ProgramWindow program(RecordFileFor(three));
    program.showPage(3);
    FillForm(program, kFull);
    Click(program.ui(), program.element("按钮EX_添加"));
    program.answerTip("确定大");
    program.showPage(2);
    ASSERT_EQ(program.rows().size(), 4u);

    // The add-record command leaves the list page showing; the page marker's top is checked
    // against 84.
    program.chooseFromMenu(2, kAddRecord);
    EXPECT_EQ(program.currentPage(), 2);
    EXPECT_EQ(program.ui().run([&] { return program.elements().pageMarker.top(); }), 84);

    // The reload drops the unsaved fourth row and shows the file's three rows again.
    program.chooseFromMenu(2, kReload);
    program.waitForLoads();
    EXPECT_EQ(program.rows(2, 10), three);
}

TEST(AccountCommands, EditingInPlaceChangesTheListUntilSaved) {
    const std::string file = RecordFileFor(Accounts(2));
    ProgramWindow program(file);
    program.showPage(2);
    // A double-click on row 2's account cell opens the editor; Ctrl+A selects its text so that the
    // typed text replaces it, and Enter commits the edit.
    DoubleClickAt(program.ui(), program.cell(2, 3));
    KeyDown(VK_CONTROL);
    KeyPress('A');
    KeyUp(VK_CONTROL);
    TypeText(L"新帐号");
    KeyPress(VK_RETURN);
    program.ui().waitIdle();
    EXPECT_EQ(program.list().GetCellText(2, 3), "新帐号");
    EXPECT_EQ(program.list().GetCellText(2, 1), "2");
    // An edit changes only the list, never the file.
    EXPECT_EQ(ReadRecordFile(), file);

    // A text that the file could not read back is refused, and the cell keeps its text.
    DoubleClickAt(program.ui(), program.cell(1, 4));
    // A cell text that is just the separator cannot read back, so it is refused and the cell keeps
    // its loaded text.
    TypeText(L"----");
    KeyPress(VK_RETURN);
    program.ui().waitIdle();
    ASSERT_NE(program.waitForTip(), nullptr);
    program.answerTip("确定大");
    EXPECT_EQ(program.list().GetCellText(1, 4), "pw1");
}

// After the tip that refuses an edit, the editor has the keyboard again with the refused
// text: the user corrects it, or cancels the edit with Esc, and the program stays.
TEST(AccountCommands, ARefusedEditKeepsTheKeyboardForCorrectingOrCancelling) {
    ProgramWindow program(RecordFileFor(Accounts(2)));
    program.showPage(2);
    // The editor has the keyboard only when the list has an editor, that editor is the window's
    // focused element, and the system focus is on the window.
    auto editorHasTheKeyboard = [&] {
        return program.ui().run([&] {
            skinkit::EditBox* editor = program.list().editor();
            return editor && program.window().focusedElement() == editor && GetFocus() == program.window().handle();
        });
    };
    auto refuse = [&](int row) {
        DoubleClickAt(program.ui(), program.cell(row, 4));
        TypeText(L"a----b");
        KeyPress(VK_RETURN);
        program.ui().waitIdle();
        ASSERT_NE(program.waitForTip(), nullptr);
        program.answerTip("确定大");
        EXPECT_TRUE(editorHasTheKeyboard()) << row;
        EXPECT_EQ(program.ui().run([&] { return program.list().editor()->text(); }), "a----b") << row;
    };

    // Row 1 is corrected: the refused text is replaced and committed, and no tip follows.
    refuse(1);
    KeyDown(VK_CONTROL);
    KeyPress('A');
    KeyUp(VK_CONTROL);
    TypeText(L"改好的");
    KeyPress(VK_RETURN);
    program.ui().waitIdle();
    EXPECT_EQ(program.list().GetCellText(1, 4), "改好的");
    EXPECT_FALSE(program.ui().windowExists("TipWindow"));

    // Row 2 is cancelled with Esc, which closes only the editor: the window stays and the cell
    // keeps its text.
    refuse(2);
    KeyPress(VK_ESCAPE);
    program.ui().waitIdle();
    EXPECT_FALSE(program.window().destroyed());
    EXPECT_FALSE(program.ui().run([&] { return program.list().editing(); }));
    EXPECT_EQ(program.list().GetCellText(2, 4), "pw2");
    EXPECT_FALSE(program.ui().windowExists("TipWindow"));
}

TEST(AccountCommands, CopyCommandsPutTheExactBytesOnTheClipboard) {
    Rows rows = {kFull, {"", "", "", "", "", "", "", "", ""}};
    ProgramWindow program(RecordFileFor(rows));
    program.showPage(2);
    struct Case {
        int row, item, subItem;
        std::string expected;
    };
    // Row 1 checks the pair command and every sub-item against kFull. Row 2's fields are all
    // empty; its expected texts are given as byte escapes, and sub-item 6 gives the empty text.
    const Case cases[] = {
        {1, kCopyPair, 0, "帐号：玩家一号  密码：密码123"},
        {1, kCopySubmenu, 1, "玩家一号"},
        {1, kCopySubmenu, 2, "密码123"},
        {1, kCopySubmenu, 3, "13800001111"},
        {1, kCopySubmenu, 4, "wanjia@mail.cn"},
        {1, kCopySubmenu, 5, "https://game.example.cn"},
        {1, kCopySubmenu, 6, "常用号"},
        {1, kCopySubmenu, 7, "游戏"},
        {1, kCopySubmenu, 8, "姓名：张三  身份证：110101199001011234"},
        {2, kCopyPair, 0, "\xD5\xCA\xBA\xC5\xA3\xBA\x20\x20\xC3\xDC\xC2\xEB\xA3\xBA"},
        {2, kCopySubmenu, 6, ""},
        {2, kCopySubmenu, 8, "\xD0\xD5\xC3\xFB\xA3\xBA\x20\x20\xC9\xED\xB7\xDD\xD6\xA4\xA3\xBA"},
    };
    for (const Case& c : cases) {
        // Putting a known text on the clipboard first shows that each command replaced it, the
        // empty case included.
        runtime::PutTextOnClipboard("before", nullptr);
        program.chooseFromMenu(c.row, c.item, c.subItem);
        EXPECT_EQ(runtime::ClipboardText(), c.expected) << c.row << " " << c.item << " " << c.subItem;
    }
}

TEST(AccountCommands, TheButtonCellOpensOnlyWebAddresses) {
    UrlRecording browser;
    Rows rows = Accounts(3);
    // Row 2's web address is empty and row 3's is a local path; each of them gets a tip instead of
    // opening anything.
    rows[1][8] = "";
    rows[2][8] = "C:\\windows\\system32\\calc.exe";
    ProgramWindow program(RecordFileFor(rows));
    program.showPage(2);

    ClickAt(program.ui(), program.cell(1, 11));
    // The button cell is column 11; the recording sees row 1's address opened.
    EXPECT_EQ(browser.waitForOpened(1), (std::vector<std::string>{"https://s1.cn"}));
    for (int row : {2, 3}) {
        ClickAt(program.ui(), program.cell(row, 11));
        ASSERT_NE(program.waitForTip(), nullptr) << row;
        program.answerTip("确定大");
    }
    // Pressed on the button, released over another column: nothing opens. A click on row
    // 3's button afterwards opens the address, so the release above has been handled.
    PressAt(program.ui(), program.cell(1, 11));
    // Pressed on row 1's button and released over column 9: nothing opens, and row 1 becomes the
    // current row.
    ReleaseAt(program.ui(), program.cell(1, 9));
    EXPECT_EQ(program.ui().run([&] { return program.list().CurrentRow(); }), 1);
    // Row 3 is given a web address in column 10, so that its button opens it.
    program.ui().run([&] { program.list().SetCellText(3, 10, "https://s3.cn"); });
    ClickAt(program.ui(), program.cell(3, 11));
    // Only the two web addresses were opened, in the order they were clicked.
    EXPECT_EQ(browser.waitUntilEveryBrowserHasEnded(), (std::vector<std::string>{"https://s1.cn", "https://s3.cn"}));
}

TEST(AccountCommands, NoMenuOutsideARow) {
    ProgramWindow program(RecordFileFor(Accounts(3)));
    program.showPage(2);
    skinkit::Rect list = ScreenRect(program.ui(), program.list());
    const int menusBefore = program.menusOpened();
    // Right clicks on the header and below the last row open no menu, and neither does a right
    // press on row 1 that is released over row 2.
    RightClickAt(program.ui(), {list.left + 200, list.top + 15});         // the header
    RightClickAt(program.ui(), {list.left + 200, list.top + list.height - 20});  // below the last row
    MoveMouse(program.cell(1, 3).x, program.cell(1, 3).y);
    RightDown();
    MoveMouse(program.cell(2, 3).x, program.cell(2, 3).y);
    RightUp();
    // A right click on a row opens the menu; once it is open, the clicks before it have
    // been handled, and none of them opened one.
    RightClickAt(program.ui(), program.cell(3, 3));
    // The menu opened by row 3 shows that the earlier clicks have been handled; the count rises by
    // exactly one.
    program.waitForUi([&] { return ProgramWindow::MenuOpen(); });
    EXPECT_TRUE(ProgramWindow::MenuOpen());
    EXPECT_EQ(program.menusOpened(), menusBefore + 1);
    // Esc is pressed until the menu reports closed.
    EXPECT_TRUE(InputUntil(program.ui(), [] { KeyPress(VK_ESCAPE); }, [&] { return program.menusClosed(); }));
}

TEST(AccountCommands, AThousandAccountsLoadScrollAndTheLastCopies) {
    ProgramWindow program(RecordFileFor(Accounts(1000)));
    program.showPage(2);
    EXPECT_EQ(program.ui().run([&] { return program.list().GetRowCount(); }), 1000);
    // Copying from row 1000 gives that row's account and makes it the current row.
    program.chooseFromMenu(1000, kCopySubmenu, 1);
    EXPECT_EQ(runtime::ClipboardText(), "帐号1000");
    EXPECT_EQ(program.ui().run([&] { return program.list().CurrentRow(); }), 1000);
}

}  // namespace
