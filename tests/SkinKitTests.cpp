/*
 * Drives skin windows on a shared UI thread with real mouse and keyboard input, and checks how
 * input reaches elements: press and release pairing, pass-through and hidden elements, tab pages,
 * reparenting with clipping, link colours, dragging the window, animation, keys and the system
 * menu, the first window's message loop and modal dialogs. Work on windows runs on the UI thread
 * through ui.run, which returns the lambda's result, or ui.post, while the uitest helpers send
 * input from the test thread. The SkinKit fixture builds TestWindow before each test and binds a
 * Recorder that logs handler calls as strings, which tests take and compare in order. The last
 * tests check conversion between GB18030 bytes and UTF-16.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/skinkit/Button.h"
#include "platform/skinkit/FrameSkin.h"
#include "platform/skinkit/Label.h"
#include "platform/skinkit/PictureBox.h"
#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/TabControl.h"
#include "platform/skinkit/TextConversion.h"
#include "platform/skinkit/WindowLoading.h"
#include "resources/DefinitionHelpers.h"
#include "tests/ui/UiDriver.h"

using namespace skinkit;
using uitest::Centre;

namespace {

// Builds an element through resources::Element, then sets its parent name and tab page; the
// defaults give a top-level element on page 0.
ElementDefinition Item(const char* name, ElementKind kind, int left, int top, int width, int height,
                       const char* parent = "", int page = 0) {
    ElementDefinition d = resources::Element(name, kind, left, top, width, height);
    d.parent = parent;
    d.page = page;
    return d;
}

// A window built the way the program's windows are: a skin frame, a background picture
// that drags, labels, buttons, a tab control with two pages.
WindowDefinition TestWindow(const char* name = "Test") {
    WindowDefinition w;
    w.name = name;
    w.width = 400;
    w.height = 300;
    w.elements = {
        Item("frame", ElementKind::Frame, 0, 0, 48, 48),
        Item("background", ElementKind::PictureBox, 0, 0, 400, 300),
        Item("buttonA", ElementKind::Button, 10, 10, 80, 30),
        Item("buttonB", ElementKind::Button, 100, 10, 80, 30),
        Item("label", ElementKind::Label, 200, 10, 80, 30),
        Item("panel", ElementKind::PictureBox, 10, 60, 100, 100),
        Item("tabs", ElementKind::TabControl, 150, 60, 200, 200),
        Item("pageOneButton", ElementKind::Button, 10, 10, 60, 30, "tabs", 1),
        Item("pageTwoButton", ElementKind::Button, 10, 10, 60, 30, "tabs", 2),
        Item("wideButton", ElementKind::Button, 10, 250, 150, 30),
        Item("hidingLabel", ElementKind::Label, 20, 250, 40, 30),
    };
    // The indices follow the list above: 3 is buttonB, 4 label, 6 tabs and 10 hidingLabel, so
    // reordering the list breaks these lines.
    w.elements[3].text = "B";
    w.elements[4].linkColours = true;
    w.elements[4].textColour = {0, 136, 255};
    w.elements[4].text = "link";
    // Two pages, so 1 and 2 are valid pages and 0, 3 and -1 are not.
    w.elements[6].pageCount = 2;
    // hidingLabel (x 20 to 60) lies over wideButton (x 10 to 160), so this flag decides which
    // element gets presses there.
    w.elements[10].pressesPassThrough = true;
    return w;
}

// Turns handler calls into strings such as "release buttonB from buttonA", so tests can compare
// the exact order of events.
struct Recorder {
    std::vector<std::string> events;
    void bind(SkinWindow& w) {
        for (const char* name : {"buttonA", "buttonB", "pageOneButton", "pageTwoButton", "wideButton"}) {
            Element* e = w.find(name);
            std::string n = name;
            e->onClick = [this, n] { events.push_back("click " + n); };
            // pressed is the element where the press began, or null, which is logged as "none".
            e->onReleaseOver = [this, n](Point, Element* pressed) {
                events.push_back("release " + n + " from " + (pressed ? pressed->name() : std::string("none")));
            };
        }
        Element* label = w.find("label");
        label->onReleaseOver = [this](Point, Element* pressed) {
            events.push_back("release label from " + (pressed ? pressed->name() : std::string("none")));
        };
        // Background and panel log only presses, which shows where a press landed when no button
        // took it.
        w.find("background")->onPress = [this](Point) { events.push_back("press background"); };
        w.find("panel")->onPress = [this](Point) { events.push_back("press panel"); };
    }
};

class SkinKit : public ::testing::Test {
protected:
    // Created, bound and shown on the UI thread; waitIdle lets the queued messages be handled
    // before any input is sent.
    void SetUp() override {
        window = ui.run([&] {
            auto* w = new SkinWindow(TestWindow());
            recorder.bind(*w);
            w->show();
            return w;
        });
        ui.waitIdle();
    }
    void TearDown() override {
        // Deleted on the UI thread that created it.
        ui.run([&] { delete window; });
    }
    // Copies and clears on the UI thread, where the handlers append, so each check sees only the
    // events since the last take.
    std::vector<std::string> takeEvents() {
        return ui.run([&] {
            auto copy = recorder.events;
            recorder.events.clear();
            return copy;
        });
    }
    // The name must exist in the window, since find's result is dereferenced.
    Element& element(const char* name) { return *window->find(name); }

    // One UI thread shared by every test in this file.
    uitest::UiThread& ui = uitest::SharedUiThread();
    SkinWindow* window = nullptr;
    Recorder recorder;
};

using Events = std::vector<std::string>;

TEST_F(SkinKit, ClickNeedsPressAndReleaseOnTheSameButton) {
    uitest::Click(ui, element("buttonA"));
    EXPECT_EQ(takeEvents(), (Events{"release buttonA from buttonA", "click buttonA"}));

    uitest::PressAt(ui, Centre(ui, element("buttonA")));
    uitest::ReleaseAt(ui, Centre(ui, element("buttonB")));
    // A release over another button goes to that button's release handler, naming where the press
    // began, but no click fires.
    EXPECT_EQ(takeEvents(), (Events{"release buttonB from buttonA"}));
}

TEST_F(SkinKit, ReleaseOutsideEveryButtonDoesNothing) {
    uitest::PressAt(ui, Centre(ui, element("buttonA")));
    POINT outside = Centre(ui, element("buttonA"));
    outside.y += 100;  // over the panel, which has no release handler
    uitest::ReleaseAt(ui, outside);
    // Nothing is logged: the panel's press handler does not run, because the press was on buttonA.
    EXPECT_EQ(takeEvents(), Events{});
}

TEST_F(SkinKit, ReleaseOverALabelReportsWhereThePressBegan) {
    uitest::PressAt(ui, Centre(ui, element("panel")));
    uitest::ReleaseAt(ui, Centre(ui, element("label")));
    // The panel's press is logged first, then the label's release, which names the panel.
    EXPECT_EQ(takeEvents(), (Events{"press panel", "release label from panel"}));
}

TEST_F(SkinKit, HiddenElementsAndPassThroughLabelsTakeNoInput) {
    // The label lies over the wide button but lets presses pass.
    POINT overLabel = Centre(ui, element("hidingLabel"));
    // The press passes through hidingLabel, so wideButton gets both halves of the click.
    uitest::ClickAt(ui, overLabel);
    EXPECT_EQ(takeEvents(), (Events{"release wideButton from wideButton", "click wideButton"}));

    // With wideButton hidden, the label still lets the press pass, and it lands on background.
    ui.run([&] { element("wideButton").setVisible(false); });
    uitest::ClickAt(ui, overLabel);
    EXPECT_EQ(takeEvents(), (Events{"press background"}));
}

TEST_F(SkinKit, OnlyTheCurrentPageTakesInput) {
    auto& tabs = static_cast<TabControl&>(element("tabs"));
    uitest::Click(ui, element("pageOneButton"));
    EXPECT_EQ(takeEvents(), (Events{"release pageOneButton from pageOneButton", "click pageOneButton"}));

    // Pages outside 1 to pageCount are ignored, so page 1 stays current.
    for (int ignored : {0, 3, -1}) {
        ui.run([&] { tabs.setCurrentPage(ignored); });
        EXPECT_EQ(ui.run([&] { return tabs.currentPage(); }), 1) << ignored;
    }
    ui.run([&] { tabs.setCurrentPage(2); });
    // Once page 2 is current, page one's button is no longer shown.
    EXPECT_FALSE(ui.run([&] { return element("pageOneButton").isShown(); }));
    uitest::Click(ui, element("pageTwoButton"));
    EXPECT_EQ(takeEvents(), (Events{"release pageTwoButton from pageTwoButton", "click pageTwoButton"}));
}

TEST_F(SkinKit, ReparentingMovesTheElementIntoItsNewParent) {
    Element& panel = element("panel");
    Element& button = element("buttonB");
    // Moves buttonB into the panel at (60, 7) in the panel's coordinates; 1 means it was moved.
    EXPECT_EQ(ui.run([&] { return ReparentElement(&button, &panel, 60, 7); }), 1);
    EXPECT_EQ(button.parent(), &panel);
    EXPECT_EQ(panel.children().back(), &button);  // drawn in front of the panel's others
    // Window coordinates add the panel's origin: (10, 60) plus (60, 7) gives (70, 67), with the
    // size still 80 by 30.
    EXPECT_EQ(ui.run([&] { return button.windowRect(); }), (Rect{70, 67, 80, 30}));
    // left() is kept relative to the new parent.
    EXPECT_EQ(button.left(), 60);

    // Clipped to the panel (which ends at 110): only its visible part takes clicks.
    Rect shown = uitest::ScreenRect(ui, button);
    uitest::ClickAt(ui, {shown.left + 10, shown.top + 10});
    EXPECT_EQ(takeEvents(), (Events{"release buttonB from buttonB", "click buttonB"}));
    // 60 pixels in is window x 130, past the panel's right edge at 110, so the click passes to the
    // background.
    uitest::ClickAt(ui, {shown.left + 60, shown.top + 10});
    EXPECT_EQ(takeEvents(), (Events{"press background"}));

    // Each pair must be refused with 0: a parent of itself, the current parent again, a null child
    // or parent, the root, and the panel under its own new child.
    struct Refusal {
        Element* child;
        Element* parent;
    } refusals[] = {{&button, &button}, {&button, &panel}, {nullptr, &panel}, {&button, nullptr},
                    {&window->root(), &panel}, {&panel, &button}};
    for (const auto& r : refusals) EXPECT_EQ(ui.run([&] { return ReparentElement(r.child, r.parent, 0, 0); }), 0);

    SkinWindow* other = ui.run([] { return new SkinWindow(TestWindow("Other")); });
    // An element of another window cannot be adopted.
    EXPECT_EQ(ui.run([&] { return ReparentElement(other->find("buttonA"), &panel, 0, 0); }), 0);
    ui.run([&] { delete other; });
}

TEST_F(SkinKit, LinkColoursFollowTheMouse) {
    auto& label = static_cast<Label&>(element("label"));
    // normal is the definition's textColour; hot is the colour expected while the mouse is over
    // the label.
    const Colour normal{0, 136, 255}, hot{0, 96, 192};
    auto colour = [&] { return ui.run([&] { return label.currentColour(); }); };
    EXPECT_EQ(colour(), normal);
    uitest::MoveMouse(Centre(ui, label).x, Centre(ui, label).y);
    ui.waitIdle();
    EXPECT_EQ(colour(), hot);
    // Held down over the label, it shows normal; released while still over it, hot returns.
    uitest::LeftDown();
    ui.waitIdle();
    EXPECT_EQ(colour(), normal);
    uitest::LeftUp();
    ui.waitIdle();
    EXPECT_EQ(colour(), hot);
    POINT away = Centre(ui, element("buttonA"));
    uitest::MoveMouse(away.x, away.y);
    ui.waitIdle();
    EXPECT_EQ(colour(), normal);
}

TEST_F(SkinKit, PressOnADragAreaMovesTheWindow) {
    // Replaces background's press handler so that a press starts a window drag.
    element("background").onPress = [&](Point) { window->dragWithMouse(); };
    RECT before, after;
    GetWindowRect(window->handle(), &before);
    POINT start{before.left + 300, before.top + 200};
    uitest::MoveMouse(start.x, start.y);
    uitest::LeftDown();
    ui.waitIdle();
    // Five steps of (8, 6) add up to (40, 30), the distance the window is expected to move.
    for (int step = 1; step <= 5; ++step) {
        uitest::MoveMouse(start.x + step * 8, start.y + step * 6);
        ui.waitIdle();
    }
    uitest::LeftUp();
    ui.waitIdle();
    GetWindowRect(window->handle(), &after);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 30);

    // A press on a button does not move it.
    uitest::PressAt(ui, Centre(ui, element("buttonA")));
    POINT moved = Centre(ui, element("buttonA"));
    uitest::MoveMouse(moved.x + 30, moved.y + 30);
    uitest::ReleaseAt(ui, {moved.x + 30, moved.y + 30});
    RECT still;
    GetWindowRect(window->handle(), &still);
    // A press that moves off a button leaves the window where it was.
    EXPECT_EQ(still.left, after.left);
}

TEST(SkinKitPictures, AnimatedPicturesAdvanceByTheirOwnDelaysAndRepeat) {
    uitest::UiThread& ui = uitest::SharedUiThread();
    WindowDefinition d = TestWindow("Animated");
    // elements[5] is panel, which here gets an animated picture.
    d.elements[5].picture = "SPRITE_GIF";
    d.elements[5].animate = true;
    SkinWindow* window = ui.run([&] {
        auto* w = new SkinWindow(d);
        w->show();
        return w;
    });
    auto& sprite = static_cast<PictureBox&>(*window->find("panel"));
    const Picture* picture = sprite.picture();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->frameCount(), 7);
    EXPECT_EQ(picture->frameDelayMs(0), 50);
    for (int frame = 1; frame < 7; ++frame) EXPECT_EQ(picture->frameDelayMs(frame), 80);

    // It runs by itself: within a second it has moved on (seven frames take 530 ms).
    int first = ui.run([&] { return sprite.currentFrame(); });
    bool moved = false;
    // Polls up to 100 times at 10 ms, about a second.
    for (int i = 0; i < 100 && !moved; ++i) {
        Sleep(10);
        moved = ui.run([&] { return sprite.currentFrame(); }) != first;
    }
    EXPECT_TRUE(moved);
    // And each timer step shows the next frame, the seventh followed by the first.
    ui.run([&] {
        int start = sprite.currentFrame();
        for (int step = 1; step <= 7; ++step) {
            sprite.timer();
            // (start + step) % 7 wraps around: from frame 5, the steps give 6, then 0, and after
            // the seventh step 5 again.
            EXPECT_EQ(sprite.currentFrame(), (start + step) % 7);
        }
    });
    ui.run([&] { delete window; });
}

TEST(SkinKitKeys, EscClosesUnlessTheDefinitionSaysNoAndEnterDoesNothing) {
    uitest::UiThread& ui = uitest::SharedUiThread();
    for (bool escCloses : {true, false}) {
        SkinWindow* window = ui.run([&] {
            WindowDefinition d = TestWindow();
            d.escCloses = escCloses;
            auto* w = new SkinWindow(d);
            w->show();
            return w;
        });
        ui.waitIdle();
        // Enter comes first in both cases and must leave the window open.
        uitest::KeyPress(VK_RETURN);
        ui.waitIdle();
        EXPECT_FALSE(ui.run([&] { return window->destroyed(); }));
        auto destroyed = [&] { return ui.run([&] { return window->destroyed(); }); };
        if (escCloses) {
            // Esc must close the window when escCloses is set.
            EXPECT_TRUE(uitest::InputUntil(ui, [] { uitest::KeyPress(VK_ESCAPE); }, destroyed));
        } else {
            uitest::KeyPress(VK_ESCAPE);
            ui.waitIdle();
            EXPECT_FALSE(destroyed());
            // Alt+F4 closes through the system menu.
            EXPECT_TRUE(uitest::InputUntil(ui, uitest::AltF4, destroyed));
        }
        ui.run([&] { delete window; });
    }
}

// The commands that a window's system menu shows when Alt+Space opens it, separators
// left out. The menu is closed again.
std::vector<UINT> SystemMenuCommands(uitest::UiThread& ui, HWND window) {
    // Alt+Space opens the menu of the window that has the keyboard.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (GetForegroundWindow() != window && std::chrono::steady_clock::now() < deadline) Sleep(1);
    // Alt+Space goes to the foreground window, so the loop above waits up to 5 seconds for this
    // window to become it.
    EXPECT_EQ(GetForegroundWindow(), window);
    HWND shown = nullptr;
    auto altSpace = [] {
        uitest::KeyDown(VK_MENU);
        uitest::KeyPress(VK_SPACE);
        uitest::KeyUp(VK_MENU);
    };
    // The menu counts as open once a visible window of that class exists; shown is kept so the
    // close can be awaited.
    EXPECT_TRUE(uitest::InputUntil(ui, altSpace, [&] {
        shown = FindWindowW(L"#32768", nullptr);
        return shown && IsWindowVisible(shown);
    })) << "Alt+Space opened no system menu";
    std::vector<UINT> commands = ui.run([&] {
        // FALSE reads the window's current system menu without resetting it to the default.
        HMENU menu = GetSystemMenu(window, FALSE);
        std::vector<UINT> found;
        // Separators are skipped by their state, leaving only command ids.
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            if (!(GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR)) found.push_back(GetMenuItemID(menu, i));
        return found;
    });
    // Esc closes the menu; the wait ends once it is hidden, or at once if it was never found.
    uitest::InputUntil(ui, [] { uitest::KeyPress(VK_ESCAPE); }, [&] { return !shown || !IsWindowVisible(shown); });
    return commands;
}

TEST(SkinKitWindows, OnlyAWindowWithATaskbarButtonCanBeMinimised) {
    // Minimised, a window without a taskbar button could only be found again at the edge
    // of the screen, if at all.
    uitest::UiThread& ui = uitest::SharedUiThread();
    for (bool taskbarButton : {true, false}) {
        SCOPED_TRACE(taskbarButton ? "with a taskbar button" : "without one");
        SkinWindow* window = ui.run([&] {
            WindowDefinition d = TestWindow();
            d.taskbarButton = taskbarButton;
            d.escCloses = false;  // Esc closes the system menu
            auto* w = new SkinWindow(d);
            w->show();
            return w;
        });
        ui.waitIdle();
        HWND hwnd = window->handle();
        std::vector<UINT> commands = SystemMenuCommands(ui, hwnd);
        bool offered = std::find(commands.begin(), commands.end(), SC_MINIMIZE) != commands.end();
        EXPECT_EQ(offered, taskbarButton);
        if (!taskbarButton) {
            // Without a taskbar button, the menu holds only Move and Close, in that order.
            EXPECT_EQ(commands, (std::vector<UINT>{SC_MOVE, SC_CLOSE}));
        }
        // The window's minimise-box style follows the same choice.
        EXPECT_EQ((GetWindowLongW(hwnd, GWL_STYLE) & WS_MINIMIZEBOX) != 0, taskbarButton);

        // Sent straight to the window, past the menu: a window without a taskbar button must not
        // become iconic.
        ui.run([&] { SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0); });
        ui.waitIdle();
        EXPECT_EQ(IsIconic(hwnd) != FALSE, taskbarButton);
        ui.run([&] { delete window; });
    }
}

TEST(SkinKitWindowLoading, TheCallerKeepsTheFirstWindowAndItsEndEndsTheMessageLoop) {
    // The first window and the message loop live on a thread of their own, as in the program.
    std::promise<HWND> shownPromise;
    std::future<HWND> shown = shownPromise.get_future();
    bool handedTheCreatedWindow = false, visible = false, destroyedWhenTheLoopEnded = false;
    int loopResult = -2;
    // Its own thread, so the message loop runs on the thread that made the first window.
    std::thread program([&] {
        SkinWindow* created = nullptr;
        std::unique_ptr<SkinWindow> window =
            skinkit::LoadFirstWindow(TestWindow("First"), [&](SkinWindow& w) { created = &w; });
        handedTheCreatedWindow = window.get() == created;
        visible = IsWindowVisible(window->handle()) != FALSE;
        // Handing over the handle lets the test thread post WM_CLOSE, and the future makes it wait
        // until the window exists.
        shownPromise.set_value(window->handle());
        // Closing the first window ends the loop with 0, while the caller still holds the
        // destroyed window.
        loopResult = skinkit::RunMessageLoop();
        destroyedWhenTheLoopEnded = window->destroyed();
    });
    // Posted from the test thread into the program thread's queue.
    PostMessageW(shown.get(), WM_CLOSE, 0, 0);
    program.join();
    EXPECT_TRUE(handedTheCreatedWindow);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(destroyedWhenTheLoopEnded);
    EXPECT_EQ(loopResult, 0);
}

TEST(SkinKitDialogs, DialogModeDisablesTheOtherWindowsUntilItCloses) {
    uitest::UiThread& ui = uitest::SharedUiThread();
    SkinWindow* owner = ui.run([] {
        auto* w = new SkinWindow(TestWindow("Owner"));
        w->show();
        return w;
    });
    bool returned = false;
    // Posted rather than run, because LoadDialog is expected to return only after the dialog
    // closes, and returned is checked after the click.
    ui.post([&] {
        skinkit::LoadDialog(TestWindow("Dialog"), [](SkinWindow& dialog) {
            // The dialog closes itself when its buttonA is clicked.
            dialog.find("buttonA")->onClick = [&dialog] { dialog.close(); };
        });
        returned = true;
    });
    // Waits for a window named Dialog to exist.
    SkinWindow* dialog = ui.waitForWindow("Dialog");
    ASSERT_NE(dialog, nullptr);
    // The owner stays disabled while the dialog is open, and the dialog itself stays enabled.
    EXPECT_FALSE(IsWindowEnabled(owner->handle()));
    EXPECT_TRUE(IsWindowEnabled(dialog->handle()));
    uitest::Click(ui, *dialog->find("buttonA"));
    // Read on the UI thread, where the posted task set it.
    EXPECT_TRUE(ui.run([&] { return returned; }));
    EXPECT_TRUE(IsWindowEnabled(owner->handle()));
    ui.run([&] { delete owner; });
}

}  // namespace

namespace {

// --- Texts: GB18030 bytes and UTF-16 ---

TEST(TextConversion, CharactersAndTheirBytes) {
    // Each case holds the bytes of one character and the UTF-16 text they read as.
    const struct {
        const char* what;
        std::string bytes;
        std::wstring shown;  // L"\uFFFD": bytes that form no character
    } cases[] = {
        {"ASCII", "a", L"a"},
        {"two bytes", "\xD5\xCA", L"帐"},
        {"euro sign, code page 936's one byte", "\x80", L"\u20AC"},
        {"four bytes, first of the basic plane", "\x81\x30\x81\x30", L"\u0080"},
        {"four bytes, CJK extension A", "\x81\x39\xEE\x39", L"\u3400"},
        {"four bytes, Thai", "\x81\x32\xCE\x39", L"\u0E01"},
        {"four bytes, eszett", "\x81\x30\x89\x38", L"\u00DF"},
        {"four bytes, last of the basic plane", "\x84\x31\xA4\x39", L"\uFFFF"},
        {"private use where code page 936 has a two-byte code", "\x83\x36\xC8\x30", L"\uE7C8"},
        {"two bytes that GB18030 reads otherwise than code page 936", "\xA8\xBF", L"\u01F9"},
        {"emoji", "\x94\x39\xFC\x36", L"\U0001F600"},
        {"first beyond the basic plane", "\x90\x30\x81\x30", L"\U00010000"},
        {"last of Unicode", "\xE3\x32\x9A\x35", L"\U0010FFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The trailing "a" checks that the length stops at the character's end, not at the
        // string's.
        EXPECT_EQ(CharacterLength(c.bytes + "a"), c.bytes.size());
        // Reading one character, reading the whole string and converting back to bytes must all
        // agree.
        EXPECT_EQ(CharacterToWide(c.bytes), c.shown);
        EXPECT_EQ(Wide(c.bytes), c.shown);
        EXPECT_EQ(Narrow(c.shown), c.bytes);
    }
    // "€" typed is code page 936's byte, as a Chinese-locale Windows writes it.
    EXPECT_EQ(Narrow(L"\u20AC"), "\x80");
}

TEST(TextConversion, BytesThatFormNoCharacterStandAlone) {
    const struct {
        std::string bytes;
        size_t length;
        std::wstring shown;
    } cases[] = {
        {"\x81", 1, L"\uFFFD"},                  // a lone first byte at the end
        {"\xFF" "a", 1, L"\uFFFD"},              // no character starts with 0xFF
        {"\x81 a", 1, L"\uFFFD"},                // no second byte follows
        {"\x81\x30\x81", 1, L"\uFFFD"},          // four bytes cut short
        {"\x84\x31\xA5\x30", 4, L"\uFFFD"},      // a four-byte code after the basic plane's
        {"\xE3\x32\x9A\x36", 4, L"\uFFFD"},      // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // How many bytes the bad start takes: 1 where no valid form begins, 4 where a four-byte
        // form reads outside the range.
        EXPECT_EQ(CharacterLength(c.bytes), c.length);
        EXPECT_EQ(CharacterToWide(c.bytes.substr(0, c.length)), c.shown);
    }
    // Wide replaces each bad byte and goes on reading: 0xFF and the cut-short 0x81 at the end each
    // become one U+FFFD.
    EXPECT_EQ(Wide("b\xFF" "a\x81"), L"b\uFFFD" L"a\uFFFD");
    // A lone surrogate is no character and has no bytes.
    EXPECT_EQ(CharacterBytes(0xD800), "");
    // Narrow drops the lone low surrogate, leaving "ab".
    EXPECT_EQ(Narrow(std::wstring(L"a") + wchar_t(0xDC00) + L"b"), "ab");
}

// Every character of the basic plane has bytes of its own that read back as that character.
TEST(TextConversion, EveryCharacterOfTheBasicPlaneRoundTrips) {
    std::set<std::string> seen;
    int fourByte = 0;
    // Starts at 1, leaving out 0, and skips the surrogate range, which holds no characters.
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string bytes = CharacterBytes(c);
        const unsigned code = c;
        ASSERT_FALSE(bytes.empty()) << std::hex << code;
        ASSERT_EQ(CharacterLength(bytes), bytes.size()) << std::hex << code;
        ASSERT_EQ(CharacterToWide(bytes), std::wstring(1, static_cast<wchar_t>(c))) << std::hex << code;
        // No two characters may share bytes.
        ASSERT_TRUE(seen.insert(bytes).second) << std::hex << code;
        fourByte += bytes.size() == 4;
    }
    EXPECT_EQ(fourByte, 39420);  // as many as GB18030 gives four bytes
    // Outside the basic plane, each character takes four bytes and round-trips through a UTF-16
    // surrogate pair.
    for (char32_t c : {0x10000u, 0x1F600u, 0x20000u, 0x10FFFFu}) {
        std::string bytes = CharacterBytes(c);
        EXPECT_EQ(bytes.size(), 4u);
        EXPECT_EQ(Narrow(Wide(bytes)), bytes);
    }
}

}  // namespace
