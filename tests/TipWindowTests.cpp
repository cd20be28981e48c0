/*
 * Checks the tip window from the outside as a user would. The Tip helper posts a Tips::ShowTip
 * call to the shared UI thread, where it blocks until the tip is answered, while the test thread
 * waits for the "TipWindow" window and then clicks, types or drags into it. A click on a single or
 * paired OK answers 5, on cancel 6, and closing without an answer gives 0. All reads of the tip's
 * elements and of the posted call's outcome go through the UI thread, which writes them.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "platform/skinkit/Button.h"
#include "platform/skinkit/Label.h"
#include "platform/skinkit/PictureBox.h"
#include "tests/ui/UiDriver.h"
#include "tipwindow/TipWindow.h"

using namespace skinkit;
using uitest::Centre;

namespace {

// Shows a tip on the UI thread and lets the test answer it like a user.
class Tip {
public:
    Tip(const std::string& title, const std::string& message, const std::string& detail, int icon, int withCancel,
        int withClose)
        : ui_(uitest::SharedUiThread()) {
        // ShowTip only returns once the tip goes, so the result is stored here and the constructor
        // does not wait for it; returned_ tells the test whether the call has ended.
        ui_.post([=, this] {
            result_ = tips_.ShowTip(title, message, detail, icon, withCancel, withClose);
            returned_ = true;
        });
        window_ = ui_.waitForWindow("TipWindow");
    }
    ~Tip() {
        // An unanswered tip is closed so the posted ShowTip can finish before the next test uses
        // the same shared UI thread.
        if (!returned() && window_) ui_.run([&] { window_->close(); });
        ui_.waitIdle();
    }
    SkinWindow& window() { return *window_; }
    Element& element(const char* name) { return *window_->find(name); }
    // These run on the UI thread because the elements, result_ and returned_ belong to it; result_
    // stays -1 until ShowTip returns.
    bool shown(const char* name) { return ui_.run([&] { return element(name).isShown(); }); }
    bool returned() { return ui_.run([&] { return returned_; }); }
    int result() { return ui_.run([&] { return result_; }); }
    bool open() { return ui_.windowExists("TipWindow"); }
    tipwindow::Tips& tips() { return tips_; }

private:
    uitest::UiThread& ui_;
    tipwindow::Tips tips_;
    SkinWindow* window_ = nullptr;
    int result_ = -1;
    bool returned_ = false;
};

uitest::UiThread& Ui() { return uitest::SharedUiThread(); }

// The tip that shows `message`, once one does (null after a few seconds).
SkinWindow* TipSaying(const std::string& message) {
    // The predicate compares the message element, so with two tips open it picks the one showing
    // `message`; the wait gives up after 5000 ms.
    return Ui().waitForWindow("TipWindow", 5000, [&](SkinWindow& tip) { return tip.find("提示信息")->text() == message; });
}

TEST(TipWindow, ShowsTheRequestCentredOnTop) {
    Tip tip("提示：", "添加成功", "(＝^ω^＝)", 0, 0, 0);
    ASSERT_TRUE(tip.open());
    HWND hwnd = tip.window().handle();
    RECT r;
    GetWindowRect(hwnd, &r);
    // The tip is 520 by 230 and centred on the screen: on a 1920 by 1080 screen its corner is at
    // (700, 425).
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 520) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 230) / 2);
    EXPECT_EQ(r.right - r.left, 520);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);  // no taskbar button
    EXPECT_EQ(tip.element("提示标题").text(), "提示：");
    EXPECT_EQ(tip.element("提示信息").text(), "添加成功");
    EXPECT_EQ(tip.element("提示详细信息").text(), "(＝^ω^＝)");
    EXPECT_EQ(tip.window().caption(), "提示：");
    EXPECT_TRUE(tip.shown("确定大"));
    EXPECT_FALSE(tip.shown("确定小"));
    EXPECT_FALSE(tip.shown("关闭按钮"));
    // With no cancel pair only the large OK shows, and it answers 5.
    uitest::Click(Ui(), tip.element("确定大"));
    EXPECT_TRUE(tip.returned());
    EXPECT_EQ(tip.result(), 5);
}

TEST(TipWindow, EmptyTitleReadsInformationButASpaceStays) {
    // An empty title is replaced by a default text in both the title element and the caption, but
    // a single space counts as a title and stays.
    for (auto [given, shown] : {std::pair<const char*, const char*>{"", "信息提示："}, {" ", " "}}) {
        Tip tip(given, "m", "d", 0, 0, 0);
        EXPECT_EQ(tip.element("提示标题").text(), shown);
        EXPECT_EQ(tip.window().caption(), shown);
    }
}

TEST(TipWindow, IconsZeroToTwoShowAPictureOthersNone) {
    // Icons 0, 1 and 2 each give a 38-pixel-wide picture; 3 and -1 lie outside that range and
    // leave the picture box empty.
    for (int icon : {0, 1, 2, 3, -1}) {
        Tip tip("t", "m", "d", icon, 0, 0);
        const Picture* picture = Ui().run([&] { return static_cast<PictureBox&>(tip.element("提示图标")).picture(); });
        EXPECT_EQ(picture != nullptr, icon >= 0 && icon <= 2) << icon;
        if (picture) {
            EXPECT_EQ(picture->width(), 38);
        }
    }
}

TEST(TipWindow, AnyNonZeroWithCancelShowsThePairAndTheDivider) {
    for (int withCancel : {0, 1, 2}) {
        Tip tip("t", "m", "d", 0, withCancel, 0);
        // The pair is shown for any non-zero withCancel, 2 as well as 1.
        bool pair = withCancel != 0;
        EXPECT_EQ(tip.shown("确定小"), pair);
        EXPECT_EQ(tip.shown("取消小"), pair);
        EXPECT_EQ(tip.shown("分割"), pair);
        EXPECT_TRUE(tip.shown("确定大"));
        // With the pair shown its cancel answers 6; without it the large OK answers 5.
        uitest::Click(Ui(), tip.element(pair ? "取消小" : "确定大"));
        EXPECT_EQ(tip.result(), pair ? 6 : 5);
    }
}

TEST(TipWindow, CloseButtonClosesWithoutAnAnswer) {
    Tip tip("t", "m", "d", 0, 1, 1);
    ASSERT_TRUE(tip.shown("关闭按钮"));
    Rect r = uitest::ScreenRect(Ui(), tip.element("关闭按钮"));
    // The close button sits 484 pixels from the tip's left edge.
    EXPECT_EQ(r.left - uitest::ScreenRect(Ui(), tip.window().root()).left, 484);
    uitest::Click(Ui(), tip.element("关闭按钮"));
    EXPECT_TRUE(tip.returned());
    EXPECT_EQ(tip.result(), 0);
}

TEST(TipWindow, AltF4AfterAnEarlierOkGivesNoAnswer) {
    {
        // The first tip is answered and destroyed in its own scope, so the second starts after an
        // earlier answer of 5 and must still give 0 when closed by Alt+F4.
        Tip first("t", "m", "d", 0, 1, 0);
        uitest::Click(Ui(), first.element("确定小"));
        EXPECT_EQ(first.result(), 5);
    }
    Tip second("t", "m", "d", 0, 1, 0);
    EXPECT_TRUE(uitest::InputUntil(Ui(), uitest::AltF4, [&] { return second.returned(); }));
    EXPECT_EQ(second.result(), 0);
}

TEST(TipWindow, OkAndCancelAnswerARelease) {
    {
        Tip tip("t", "m", "d", 0, 1, 0);
        // The answer follows the button under the release, not the press: press on cancel, release
        // on OK answers 5, and a release over the message answers nothing.
        uitest::PressAt(Ui(), Centre(Ui(), tip.element("取消小")));
        uitest::ReleaseAt(Ui(), Centre(Ui(), tip.element("确定小")));
        EXPECT_EQ(tip.result(), 5);
    }
    Tip tip("t", "m", "d", 0, 1, 0);
    uitest::PressAt(Ui(), Centre(Ui(), tip.element("确定小")));
    uitest::ReleaseAt(Ui(), Centre(Ui(), tip.element("提示信息")));
    EXPECT_FALSE(tip.returned());
    EXPECT_TRUE(tip.open());
}

TEST(TipWindow, NoKeyAnswersIt) {
    Tip tip("t", "m", "d", 0, 1, 0);
    // Neither Escape nor Return answers or closes the tip.
    uitest::KeyPress(VK_ESCAPE);
    uitest::KeyPress(VK_RETURN);
    Ui().waitIdle();
    EXPECT_FALSE(tip.returned());
    EXPECT_TRUE(tip.open());
}

TEST(TipWindow, ItsSystemMenuOffersNoMinimise) {
    // Minimised, the tip has no taskbar button to bring it back, and every other window of
    // the program waits for it.
    Tip tip("t", "m", "d", 0, 1, 0);
    HWND hwnd = tip.window().handle();
    // Alt+Space opens the menu of the window that has the keyboard.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (GetForegroundWindow() != hwnd && std::chrono::steady_clock::now() < deadline) Sleep(1);
    ASSERT_EQ(GetForegroundWindow(), hwnd);
    HWND menu = nullptr;
    auto altSpace = [] {
        uitest::KeyDown(VK_MENU);
        uitest::KeyPress(VK_SPACE);
        uitest::KeyUp(VK_MENU);
    };
    // Alt+Space is sent again until a visible menu window exists, since the first keys may come
    // before the tip takes the keyboard.
    ASSERT_TRUE(uitest::InputUntil(Ui(), altSpace, [&] {
        menu = FindWindowW(L"#32768", nullptr);
        return menu && IsWindowVisible(menu);
    })) << "Alt+Space opened no system menu";
    uitest::KeyPress('N');  // Mi&nimize
    Ui().waitIdle();
    EXPECT_FALSE(IsIconic(hwnd));
    // Escape is repeated until the menu hides, so no menu outlives the test.
    uitest::InputUntil(Ui(), [] { uitest::KeyPress(VK_ESCAPE); }, [&] { return !IsWindowVisible(menu); });
    EXPECT_TRUE(tip.open());
    EXPECT_FALSE(tip.returned());
}

TEST(TipWindow, DisablesTheProgramsOtherWindowsWhileItShows) {
    WindowDefinition ownerDefinition;
    ownerDefinition.name = "Owner";
    ownerDefinition.width = 300;
    ownerDefinition.height = 200;
    // The owner is made on the UI thread so that it counts as another window of the program, which
    // ShowTip disables while the tip shows and enables again once it is answered.
    SkinWindow* owner = Ui().run([&] {
        auto* w = new SkinWindow(ownerDefinition);
        w->show();
        return w;
    });
    {
        Tip tip("t", "m", "d", 0, 0, 0);
        EXPECT_FALSE(IsWindowEnabled(owner->handle()));
        uitest::Click(Ui(), tip.element("确定大"));
        EXPECT_TRUE(IsWindowEnabled(owner->handle()));
    }
    Ui().run([&] { delete owner; });
}

TEST(TipWindow, DragsByTheTitleButNotByAButton) {
    Tip tip("t", "m", "d", 0, 1, 0);
    HWND hwnd = tip.window().handle();
    RECT before, after;
    GetWindowRect(hwnd, &before);
    POINT start = Centre(Ui(), tip.element("提示标题"));
    uitest::PressAt(Ui(), start);
    // Four moves of (10, 5) end at (40, 20) from the press, and the window is expected to have
    // moved by just that.
    for (int step = 1; step <= 4; ++step) {
        uitest::MoveMouse(start.x + step * 10, start.y + step * 5);
        Ui().waitIdle();
    }
    uitest::ReleaseAt(Ui(), {start.x + 40, start.y + 20});
    GetWindowRect(hwnd, &after);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 20);

    // A press that starts on a button does not drag, so the window keeps its place after a move of
    // (30, -60).
    POINT onButton = Centre(Ui(), tip.element("取消小"));
    uitest::PressAt(Ui(), onButton);
    uitest::MoveMouse(onButton.x + 30, onButton.y - 60);
    uitest::ReleaseAt(Ui(), {onButton.x + 30, onButton.y - 60});
    RECT still;
    GetWindowRect(hwnd, &still);
    EXPECT_EQ(still.left, after.left);
    EXPECT_TRUE(tip.open());
}

// A tip asked for while another shows (by a command that ran inside the first one's wait)
// opens on top of it; each answer closes its own tip and goes to the one who asked for it.
TEST(TipWindow, ATipAskedForWhileAnotherShowsOpensOnTopAndBothClose) {
    Tip outer("t", "外面", "d", 0, 1, 0);
    int innerResult = -1;
    bool innerReturned = false;
    // Posted work runs inside the outer tip's message loop.
    Ui().post([&] {
        // Posted work runs on the UI thread, which is inside the outer ShowTip's loop, so this
        // nested call shows a second tip and blocks there until answered.
        innerResult = outer.tips().ShowTip("t", "里面", "d", 0, 1, 0);
        innerReturned = true;
    });
    SkinWindow* inner = TipSaying("里面");
    ASSERT_NE(inner, nullptr);
    // While the inner tip shows, the outer tip is disabled like any other window of the program.
    EXPECT_FALSE(IsWindowEnabled(outer.window().handle()));

    // Cancelling the inner tip answers only its own call with 6; the outer stays open and
    // unanswered until its own OK gives 5.
    uitest::Click(Ui(), *inner->find("取消小"));
    EXPECT_TRUE(Ui().run([&] { return innerReturned; }));
    EXPECT_EQ(Ui().run([&] { return innerResult; }), 6);
    EXPECT_TRUE(outer.open());
    EXPECT_FALSE(outer.returned());

    uitest::Click(Ui(), outer.element("确定小"));
    EXPECT_TRUE(outer.returned());
    EXPECT_EQ(outer.result(), 5);
    EXPECT_FALSE(outer.open());
}

TEST(TipWindow, KeepsItsOwnCopiesOfTheTexts) {
    std::string title = "标题", message = "消息";
    Tip tip(title, message, "", 0, 0, 0);
    // The caller's strings change after the tip opens; the pending request must still hold the
    // texts as passed.
    title.assign("changed");
    message.clear();
    EXPECT_EQ(tip.tips().PendingTipRequest().title, "标题");
    uitest::Click(Ui(), tip.element("确定大"));
    Ui().waitIdle();
    // The texts outlive the answer and stay until ReleaseTipTexts, which is called on the UI
    // thread and leaves the title empty.
    EXPECT_EQ(tip.tips().PendingTipRequest().message, "消息");
    Ui().run([&] { tip.tips().ReleaseTipTexts(); });
    EXPECT_TRUE(tip.tips().PendingTipRequest().title.empty());
}

}  // namespace
