// The main window as the user meets it: its layout, the side bar, the chrome, the about page.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/runtime/Clipboard.h"
#include "platform/skinkit/Label.h"
#include "resources/WindowDefinitions.h"
#include "tests/ui/ProgramDriver.h"
#include "tests/ui/UrlRecording.h"

using namespace uitest;
using skinkit::Rect;

namespace {

// Reads an element's windowRect on the UI thread, in window coordinates, for comparing with layout
// values.
Rect InWindow(ProgramWindow& program, const char* name) {
    return program.ui().run([&] { return program.element(name).windowRect(); });
}

// The window is 820 by 520 and centred. On a 1920 by 1080 screen, that puts it at left (1920 -
// 820) / 2 = 550 and top (1080 - 520) / 2 = 280.
TEST(MainWindow, OpensCentredFramelessOnTheStartPage) {
    ProgramWindow program(std::nullopt);
    HWND hwnd = program.window().handle();
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 820);
    EXPECT_EQ(r.bottom - r.top, 520);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 820) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 520) / 2);
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_EQ(program.currentPage(), 1);

    // The side bar after creation: buttons 42 apart from the panel's top, marker beside
    // 按钮EX1, the red dot where it was, the title strip 10 pixels right of the panel.
    for (int n = 0; n <= 4; ++n) {
        std::string name = "按钮EX" + std::to_string(n);
        // Button n sits at top 10 + 42n, so 按钮EX4 is at 178. Each button is a child of 图片框EX1.
        EXPECT_EQ(InWindow(program, name.c_str()), (Rect{10, 10 + 42 * n, 150, 42})) << name;
        EXPECT_EQ(program.element(name.c_str()).parent(), &program.element("图片框EX1"));
    }
    EXPECT_EQ(InWindow(program, "图片框EX2"), (Rect{51, 52, 10, 42}));
    EXPECT_EQ(InWindow(program, "msg"), (Rect{41, 107, 4, 4}));
    EXPECT_EQ(InWindow(program, "addbkg").left, 70);

    // No Data.TXT: the eleven columns, no rows, no message.
    EXPECT_EQ(program.ui().run([&] { return program.list().GetRowCount(); }), 0);
    const char* titles[] = {"序号", "账号类别", "账号", "密码", "绑定手机号", "绑定邮箱", "防沉迷身份证", "防沉迷姓名",
                            "备注", "网址", ""};
    // Row 0 holds the headers, in columns 1 to 11; the eleventh title is empty.
    for (int c = 1; c <= 11; ++c) EXPECT_EQ(program.list().GetCellText(0, c), titles[c - 1]);
    EXPECT_FALSE(program.ui().windowExists("TipWindow"));

    // The embedded arrow, its hotspot at (9, 5).
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(program.window().windowCursor(), &info));
    EXPECT_EQ(info.xHotspot, 9u);
    EXPECT_EQ(info.yHotspot, 5u);
    // GetIconInfo creates copies of the cursor's bitmaps, which the caller must delete.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
}

TEST(MainWindow, ShowsTheAccountsOfDataTxt) {
    Rows accounts = {{"游戏", "a1", "p1", "138", "a@b.cn", "110", "张三", "备注", "https://a.cn"},
                     {"", "", "", "", "", "", "", "", ""},
                     {"论坛", "a3", "p3", "", "", "", "", "", ""}};
    ProgramWindow program(RecordFileFor(accounts));
    // Columns 2 to 10 hold the nine stored fields, including the all-empty row. Column 1 numbers
    // the rows from 1, and column 11 shows the same link text in every row.
    EXPECT_EQ(program.rows(2, 10), accounts);
    EXPECT_EQ(program.rows(1, 1), (Rows{{"1"}, {"2"}, {"3"}}));
    EXPECT_EQ(program.rows(11, 11), (Rows{{"打开网址"}, {"打开网址"}, {"打开网址"}}));
}

TEST(MainWindow, SideButtonsSwitchPagesAndMoveTheMarker) {
    ProgramWindow program(std::nullopt);
    // Page 4 appears twice to check that choosing the current page again keeps it. The marker top
    // is 42 * page, so page 3 gives 126.
    for (int page : {2, 3, 4, 4, 1}) {
        program.showPage(page);
        EXPECT_EQ(program.currentPage(), page);
        EXPECT_EQ(program.ui().run([&] { return program.elements().pageMarker.top(); }), 42 * page);
    }
    // A press on a side button released elsewhere changes nothing.
    PressAt(program.ui(), Centre(program.ui(), *program.elements().sideButtons[3]));
    ReleaseAt(program.ui(), Centre(program.ui(), program.element("图片框_小精灵")));
    EXPECT_EQ(program.currentPage(), 1);
}

TEST(MainWindow, TopSideButtonOnlyShowsItsTip) {
    ProgramWindow program(std::nullopt);
    program.showPage(3);
    // The top side button opens a tip and nothing else: after it closes, the page is still 3 and
    // the marker is still at 126.
    Click(program.ui(), *program.elements().sideButtons[0]);
    skinkit::SkinWindow* tip = program.waitForTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->find("提示信息")->text(), "伸缩菜单栏暂无");
    EXPECT_NE(static_cast<skinkit::PictureBox*>(tip->find("提示图标"))->picture(), nullptr);
    EXPECT_TRUE(tip->find("确定大")->isShown());
    EXPECT_FALSE(tip->find("确定小")->isShown());
    EXPECT_FALSE(tip->find("关闭按钮")->isShown());
    program.answerTip("确定大");
    EXPECT_FALSE(program.ui().windowExists("TipWindow"));
    EXPECT_EQ(program.currentPage(), 3);
    EXPECT_EQ(program.ui().run([&] { return program.elements().pageMarker.top(); }), 126);
}

TEST(MainWindow, DragsByTheTitleAndTheSidePanelOnly) {
    ProgramWindow program(std::nullopt);
    HWND hwnd = program.window().handle();
    // Presses at from, moves four times by (5, 3), releases at the (20, 12) offset, and returns
    // how far the window moved.
    auto drag = [&](POINT from) {
        RECT before, after;
        GetWindowRect(hwnd, &before);
        PressAt(program.ui(), from);
        for (int step = 1; step <= 4; ++step) {
            MoveMouse(from.x + 5 * step, from.y + 3 * step);
            program.ui().waitIdle();
        }
        ReleaseAt(program.ui(), {from.x + 20, from.y + 12});
        GetWindowRect(hwnd, &after);
        return POINT{after.left - before.left, after.top - before.top};
    };
    POINT moved = drag(Centre(program.ui(), program.element("标签EX17")));  // the title lets presses through
    EXPECT_EQ(moved.x, 20);
    EXPECT_EQ(moved.y, 12);
    Rect panel = ScreenRect(program.ui(), program.element("图片框EX1"));
    moved = drag({panel.left + 25, panel.top + 400});
    EXPECT_EQ(moved.x, 20);
    // These controls lie over drag areas, yet a press on them must not move the window.
    for (const char* notADragArea : {"按钮EX_最大化", "按钮EX2", "图片框EX2"}) {
        moved = drag(Centre(program.ui(), program.element(notADragArea)));
        EXPECT_EQ(moved.x, 0) << notADragArea;
    }
}

TEST(MainWindow, MinimiseWorksAndMaximiseDoesNothing) {
    ProgramWindow program(std::nullopt);
    HWND hwnd = program.window().handle();
    Click(program.ui(), program.element("按钮EX_最大化"));
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 820);
    EXPECT_FALSE(IsZoomed(hwnd));
    Click(program.ui(), program.element("按钮EX_最小化"));
    EXPECT_TRUE(IsIconic(hwnd));
    // Restores the window on the UI thread after minimising it.
    program.ui().run([&] { ShowWindow(hwnd, SW_RESTORE); });
}

TEST(MainWindow, AboutLabelsCopyTheContactAndOpenTheWebAddress) {
    UrlRecording browser;
    ProgramWindow program(std::nullopt);
    program.showPage(4);
    // Seeds the clipboard with a known value, so a copy, or the lack of one, is detectable.
    runtime::PutTextOnClipboard("before", nullptr);
    // A release over the author's name copies the contact, wherever the press began.
    PressAt(program.ui(), Centre(program.ui(), program.element("图片框EX8")));
    ReleaseAt(program.ui(), Centre(program.ui(), program.element("标签EX5")));
    EXPECT_EQ(runtime::ClipboardText(), resources::kAboutContactText);
    EXPECT_EQ(program.element("标签EX8").text(), resources::kAboutWebAddress);
    // Each of the two clicks must open the address once, giving two recorded openings.
    Click(program.ui(), program.element("标签EX8"));
    Click(program.ui(), program.element("标签EX8"));
    EXPECT_EQ(browser.waitForOpened(2), (std::vector<std::string>{resources::kAboutWebAddress, resources::kAboutWebAddress}));
    // The two plain labels react to nothing.
    runtime::PutTextOnClipboard("before", nullptr);
    Click(program.ui(), program.element("标签EX6"));
    Click(program.ui(), program.element("标签EX7"));
    EXPECT_EQ(runtime::ClipboardText(), "before");
}

}  // namespace
