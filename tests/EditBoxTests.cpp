/*
 * Drives a live SkinWindow holding two edit boxes and a button with synthetic keyboard, mouse,
 * clipboard and IME input, then reads back each box's byte text, caret and selection to check
 * them. The fixture builds the window on the UI thread in SetUp, records the first box's Enter,
 * Escape and focus-lost callbacks into events, and deletes the window there in TearDown. Every
 * query of box state goes through ui.run, so it happens on the thread that owns the window.
 * perform waits for the UI to go idle after each step, so each check sees the effect of every step
 * before it. Pixel helpers capture the screen under a box to compare where text is drawn with
 * where the caret positions say it is.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <imm.h>

#include <atomic>
#include <chrono>
#include <future>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Clipboard.h"
#include "platform/runtime/PendingEvents.h"
#include "platform/skinkit/EditBox.h"
#include "platform/skinkit/SkinWindow.h"
#include "resources/DefinitionHelpers.h"
#include "tests/ui/UiDriver.h"

using namespace skinkit;

namespace {

// Fixes every element's font size at 14, so all elements measure text alike and the pixel-based
// expectations below hold.
ElementDefinition Item(const char* name, ElementKind kind, int left, int top, int width, int height) {
    ElementDefinition d = resources::Element(name, kind, left, top, width, height);
    d.fontSize = 14;
    return d;
}

// Builds a 320 by 160 window with a full-size background picture, two 200 by 28 edit boxes 40
// pixels apart and a button; tests look up the elements by these names.
WindowDefinition TestWindow() {
    WindowDefinition w;
    w.name = "EditTest";
    w.width = 320;
    w.height = 160;
    w.elements = {
        Item("background", ElementKind::PictureBox, 0, 0, 320, 160),
        Item("first", ElementKind::EditBox, 20, 20, 200, 28),
        Item("second", ElementKind::EditBox, 20, 60, 200, 28),
        Item("button", ElementKind::Button, 20, 110, 80, 30),
    };
    // Index 3 is the button only because it is fourth in the list above, so reordering the list
    // would label a different element.
    w.elements[3].text = "OK";
    return w;
}

// These are bit flags, so a combination such as kCtrl | kShift can be passed to Chord.
enum Modifiers { kNone = 0, kShift = 1, kCtrl = 2 };

// Presses Ctrl, then Shift, taps the key, and releases them in reverse order, so both the key's
// press and its release happen while the modifiers are held.
void Chord(WORD key, int modifiers) {
    if (modifiers & kCtrl) uitest::KeyDown(VK_CONTROL);
    if (modifiers & kShift) uitest::KeyDown(VK_SHIFT);
    uitest::KeyPress(key);
    if (modifiers & kShift) uitest::KeyUp(VK_SHIFT);
    if (modifiers & kCtrl) uitest::KeyUp(VK_CONTROL);
}

// One step of what the user does: a key with modifiers, or text typed as Unicode.
struct Step {
    WORD key = 0;
    int modifiers = kNone;
    const wchar_t* typed = nullptr;
};
// A Step with typed set is sent as Unicode text and its key is ignored; any other Step is sent as
// a chord (see perform).
Step Key(WORD key, int modifiers = kNone) { return {key, modifiers, nullptr}; }
Step Type(const wchar_t* text) { return {0, kNone, text}; }

// Reads the CF_UNICODETEXT form directly from the system clipboard, apart from
// runtime::ClipboardText, to check the Unicode form the box published. It returns a marker string
// when the clipboard cannot be opened, and an empty string when there is no Unicode form or its
// memory cannot be locked.
std::wstring UnicodeClipboard() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<clipboard busy>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Puts only a Unicode form on the clipboard, with room for the terminating null. A failed open
// ends just this helper, because ASSERT_TRUE returns from the function it is in.
void PutUnicodeOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    // Once SetClipboardData takes the memory, the system owns it, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Which columns of an edit box on the screen hold dark (text) pixels, by the box's own x;
// the border is left out.
std::vector<bool> InkColumns(const Rect& box) {
    // Copies the box's screen rectangle into a 32-bit DIB so its pixel bytes can be read directly.
    // The negative height makes the rows top-down, so row y starts at byte y * width * 4.
    HDC desktop = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(desktop);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = box.width;
    info.bmiHeader.biHeight = -box.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, box.width, box.height, desktop, box.left, box.top, SRCCOPY);
    std::vector<bool> ink(box.width, false);
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    // Starting at 1 and stopping one short of each edge skips the one-pixel border. A column
    // counts as ink if any pixel's blue, green and red sum to less than 384: (30,30,30) sums to 90
    // and is ink, while (200,200,200) sums to 600 and is not.
    for (int y = 1; y < box.height - 1; ++y)
        for (int x = 1; x < box.width - 1; ++x) {
            const std::uint8_t* p = pixels + (y * box.width + x) * 4;
            if (p[0] + p[1] + p[2] < 3 * 128) ink[x] = true;
        }
    // Puts the original bitmap back into the memory DC before deleting the DIB, since a bitmap
    // still selected into a DC should not be deleted.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, desktop);
    return ink;
}

// The first and last inked column, and the widest blank run between them.
struct InkSpan {
    int first = -1, last = -1;
    int gapFirst = -1, gapLast = -1;
};
// The first pass finds the first and last inked columns. The second walks the columns between them
// and keeps the longest blank run. With ink at 3, 4, 8, 9 and 12, the result is first 3 and last
// 12; the blank runs are 5..7 (three columns) and 10..11 (two), so the gap is 5..7. The strict >
// keeps the earliest of equally long runs.
InkSpan Span(const std::vector<bool>& ink) {
    InkSpan span;
    for (int x = 0; x < static_cast<int>(ink.size()); ++x)
        if (ink[x]) {
            if (span.first < 0) span.first = x;
            span.last = x;
        }
    // With no ink, first stays -1, so this loop never runs and every field stays -1.
    for (int x = span.first; x >= 0 && x < span.last;) {
        if (ink[x]) {
            ++x;
            continue;
        }
        // The inner scan needs no bound check: x < last and column last is inked, so the scan
        // stops at last at the latest.
        int end = x;
        while (!ink[end]) ++end;
        if (end - x > span.gapLast - span.gapFirst + 1) span.gapFirst = x, span.gapLast = end - 1;
        x = end;
    }
    return span;
}

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window is created on the UI thread because a window's messages go to the thread that
        // created it. The callbacks push onto events on that thread, and takeEvents reads it
        // there, so the vector is only touched by that thread.
        window = ui.run([&] {
            auto* w = new SkinWindow(TestWindow());
            auto& box = w->get<EditBox>("first");
            box.onEnter = [this] { events.push_back("enter"); };
            box.onEscape = [this] { events.push_back("escape"); };
            box.onFocusLost = [this] { events.push_back("focus lost"); };
            w->show();
            return w;
        });
        // Waits until showing the window and its first painting are handled before any test sends
        // input.
        ui.waitIdle();
        first = &window->get<EditBox>("first");
        second = &window->get<EditBox>("second");
    }
    void TearDown() override {
        // Deletes the window on the thread that created it.
        ui.run([&] { delete window; });
    }

    void click(const Element& element) { uitest::Click(ui, element); }
    // Waiting for idle after each step makes the box handle one step's input before the next is
    // sent.
    void perform(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.typed) uitest::TypeText(step.typed);
            else Chord(step.key, step.modifiers);
            ui.waitIdle();
        }
    }
    std::string text(const EditBox& box) { return ui.run([&] { return box.text(); }); }
    int caret(const EditBox& box) { return ui.run([&] { return box.caretPosition(); }); }
    std::pair<int, int> selection(const EditBox& box) {
        return ui.run([&] { return std::make_pair(box.selectionStart(), box.selectionEnd()); });
    }
    // Copies and clears in a single UI-thread call, so an event cannot arrive between the two and
    // each event is reported once.
    std::vector<std::string> takeEvents() {
        return ui.run([&] {
            auto copy = events;
            events.clear();
            return copy;
        });
    }
    // The screen point of a caret position (a byte offset), found by putting the caret there.
    POINT screenPointOf(EditBox& box, int position) {
        // Moves the caret as a side effect. The point's x is the caret's left edge within the box
        // plus the box's screen left; its y is the box's vertical middle.
        Rect r = ui.run([&] {
            box.setSelection(position, position);
            return box.caretRect();
        });
        Rect screen = uitest::ScreenRect(ui, box);
        return {screen.left + r.left, screen.top + box.height() / 2};
    }

    uitest::UiThread& ui = uitest::SharedUiThread();
    SkinWindow* window = nullptr;
    EditBox* first = nullptr;
    EditBox* second = nullptr;
    std::vector<std::string> events;
};

// Each case types Unicode into the emptied first box and expects code page 936 bytes, with the
// caret at the byte length, so caret positions are byte offsets. For example, 帐号abc is two
// two-byte characters and three letters: 7 bytes, caret 7.
TEST_F(EditBoxTest, TypedTextKeepsEveryCharacter) {
    struct Case {
        const wchar_t* typed;
        std::string bytes;
    } cases[] = {
        {L"abc 123", "abc 123"},
        {L"帐号abc", "\xD5\xCA\xBA\xC5" "abc"},
        {L"密码：？", "密码：？"},
        {L"a\tb\x7F" L"c", "abc"},      // control characters are no text
        {L"a\U0001F600b", "a\x94\x39\xFC\x36" "b"},  // beyond the basic plane: GB18030's four bytes
        {L"x\u0E01\u00DFy", "x\x81\x32\xCE\x39\x81\x30\x89\x38" "y"},  // not in code page 936
        {L"\u20AC", "\x80"},           // code page 936's one byte
    };
    for (const Case& c : cases) {
        ui.run([&] { first->setText(""); });
        click(*first);
        perform({Type(c.typed)});
        EXPECT_EQ(text(*first), c.bytes) << testing::PrintToString(std::wstring(c.typed));
        EXPECT_EQ(caret(*first), static_cast<int>(c.bytes.size()));
    }
}

// Each case starts from empty text, and expected carets are byte offsets. Trace of the first case:
// 帐号ab is 6 bytes, two Lefts put the caret at 4 (after 号), and Backspace removes 号's two bytes,
// leaving 帐ab with the caret at 2.
TEST_F(EditBoxTest, EditingKeys) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string text;
        int caret;
    } cases[] = {
        {"Backspace takes a whole Chinese character", {Type(L"帐号ab"), Key(VK_LEFT), Key(VK_LEFT), Key(VK_BACK)},
         "帐ab", 2},
        {"Delete after Home", {Type(L"abc"), Key(VK_HOME), Key(VK_DELETE)}, "bc", 0},
        {"End then Backspace", {Type(L"abc"), Key(VK_HOME), Key(VK_END), Key(VK_BACK)}, "ab", 2},
        {"Left steps over a double-byte character", {Type(L"帐号"), Key(VK_LEFT), Type(L"x")}, "帐x号", 3},
        {"Right steps over a double-byte character", {Type(L"帐号"), Key(VK_HOME), Key(VK_RIGHT), Type(L"x")},
         "帐x号", 3},
        {"Shift+Left selects and typing replaces", {Type(L"abcdef"), Key(VK_LEFT, kShift), Key(VK_LEFT, kShift),
         Type(L"帐")}, "abcd帐", 6},
        {"Shift+Home then Delete", {Type(L"ab密码"), Key(VK_LEFT), Key(VK_HOME, kShift), Key(VK_DELETE)}, "码", 0},
        {"Shift+End then Backspace", {Type(L"ab密码"), Key(VK_HOME), Key(VK_RIGHT), Key(VK_END, kShift),
         Key(VK_BACK)}, "a", 1},
        {"Ctrl+A then Delete empties", {Type(L"帐号abc"), Key('A', kCtrl), Key(VK_DELETE)}, "", 0},
        {"Ctrl+A then typing replaces", {Type(L"帐号abc"), Key('A', kCtrl), Type(L"z")}, "z", 1},
        {"Right ends a selection at its end", {Type(L"abcd"), Key(VK_HOME), Key(VK_RIGHT, kShift),
         Key(VK_RIGHT, kShift), Key(VK_RIGHT), Type(L"-")}, "ab-cd", 3},
        {"Left ends a selection at its start", {Type(L"abcd"), Key(VK_LEFT, kShift), Key(VK_LEFT, kShift),
         Key(VK_LEFT), Type(L"-")}, "ab-cd", 3},
        {"Ctrl+Left goes back a word", {Type(L"one two three"), Key(VK_LEFT, kCtrl), Key(VK_LEFT, kCtrl),
         Type(L"X")}, "one Xtwo three", 5},
        {"Ctrl+Shift+Right selects a word", {Type(L"one two three"), Key(VK_HOME), Key(VK_RIGHT, kCtrl),
         Key(VK_RIGHT, kCtrl | kShift), Type(L"2 ")}, "one 2 three", 6},
        {"Ctrl+Backspace erases a word", {Type(L"帐号 abc"), Key(VK_BACK, kCtrl)}, "帐号 ", 5},
        {"Letter keys without Ctrl are typed", {Type(L"z"), Key('A'), Key('C'), Key('X'), Key('V')}, "zacxv", 5},
        {"Enter adds nothing", {Type(L"ab"), Key(VK_RETURN), Type(L"c")}, "abc", 3},
        {"Keys at the ends do nothing", {Key(VK_BACK), Key(VK_DELETE), Key(VK_LEFT), Type(L"a"), Key(VK_RIGHT),
         Key(VK_DELETE)}, "a", 1},
    };
    for (const Case& c : cases) {
        ui.run([&] { first->setText(""); });
        click(*first);
        perform(c.steps);
        EXPECT_EQ(text(*first), c.text) << c.what;
        EXPECT_EQ(caret(*first), c.caret) << c.what;
    }
}

// The text 帐号ab has 帐 at bytes 0-1, 号 at 2-3, a at 4 and b at 5. setSelection orders its two
// offsets into start and end, clamps them to 0..6, and moves an offset inside a character to that
// character's start; the caret follows the second argument. With (3, 1), 3 becomes 2 and 1 becomes
// 0, so the selection is 0..2 and the caret is at 0.
TEST_F(EditBoxTest, SetTextAndSelectionsNeverSplitACharacter) {
    struct Case {
        int anchor, caret;
        int start, end, at;
        std::string selected;
    } cases[] = {
        {0, 6, 0, 6, 6, "帐号ab"},
        {3, 1, 0, 2, 0, "帐"},    // offsets inside a character stand for its start
        {5, 99, 5, 6, 6, "b"},   // past the end is the end
        {-4, 4, 0, 4, 4, "帐号"},
    };
    for (const Case& c : cases) {
        // The checks inside this call show that setText leaves the caret at the end with an empty
        // selection.
        ui.run([&] {
            first->setText("帐号ab");
            EXPECT_EQ(first->caretPosition(), 6);
            EXPECT_EQ(first->selectionStart(), first->selectionEnd());
            first->setSelection(c.anchor, c.caret);
        });
        EXPECT_EQ(selection(*first), std::make_pair(c.start, c.end)) << c.anchor << " " << c.caret;
        EXPECT_EQ(caret(*first), c.at);
        EXPECT_EQ(ui.run([&] { return first->selectedText(); }), c.selected);
    }
    // selectAll covers all 6 bytes. Then setText collapses the selection to the new text's end,
    // byte 2 of "xy".
    ui.run([&] { first->selectAll(); });
    EXPECT_EQ(selection(*first), std::make_pair(0, 6));
    ui.run([&] { first->setText("xy"); });
    EXPECT_EQ(selection(*first), std::make_pair(2, 2));
}

// Bytes the user did not touch stay as they were, whatever they are: four-byte characters,
// "€", bytes that form no character. Copying them copies those bytes.
TEST_F(EditBoxTest, CharactersTheUserDidNotTouchKeepTheirBytes) {
    const std::string kept = "\x81\x39\xEE\x39" "a\x80\xFF" "帐\x81";
    ui.run([&] { first->setText(kept); });
    click(*first);
    // Enter inserts nothing, so the stored bytes must come back exactly as set, with the caret
    // after the last byte.
    perform({Key(VK_RETURN)});
    EXPECT_EQ(text(*first), kept);
    EXPECT_EQ(caret(*first), static_cast<int>(kept.size()));
    // Characters step whole: Home, then Right over the four bytes, then "x" typed after them.
    perform({Key(VK_HOME), Key(VK_RIGHT), Type(L"x"), Key(VK_END), Key(VK_LEFT), Key(VK_BACK)});
    // After End, Left steps back over the final stray byte, so Backspace removes 帐 as one unit and
    // the stray byte stays.
    EXPECT_EQ(text(*first), "\x81\x39\xEE\x39" "xa\x80\xFF\x81");
    perform({Key(VK_HOME), Key(VK_END, kShift), Key('C', kCtrl)});
    // A copy publishes the byte form that runtime::ClipboardText reads and a Unicode form. In the
    // Unicode form, bytes that form no character become U+FFFD.
    EXPECT_EQ(runtime::ClipboardText(), "\x81\x39\xEE\x39" "xa\x80\xFF\x81");
    EXPECT_EQ(UnicodeClipboard(), L"\u3400xa\u20AC\uFFFD\uFFFD");
    EXPECT_EQ(GetClipboardOwner(), window->handle());
}

TEST_F(EditBoxTest, ClipboardBetweenBoxes) {
    click(*first);
    // Home, then Right over 帐, then two Shift+Rights select 号 and a, so the copy holds 号a.
    perform({Type(L"帐号abc"), Key(VK_HOME), Key(VK_RIGHT), Key(VK_RIGHT, kShift), Key(VK_RIGHT, kShift),
             Key('C', kCtrl)});
    EXPECT_EQ(runtime::ClipboardText(), "号a");
    EXPECT_EQ(UnicodeClipboard(), L"号a");
    EXPECT_EQ(GetClipboardOwner(), window->handle());

    // Clicking the second box gives it the focus, so Ctrl+V pastes there.
    click(*second);
    perform({Key('V', kCtrl)});
    EXPECT_EQ(text(*second), "号a");

    click(*first);
    perform({Key('A', kCtrl), Key('X', kCtrl)});
    EXPECT_EQ(text(*first), "");
    EXPECT_EQ(runtime::ClipboardText(), "帐号abc");

    // Shift+Insert pastes over the selection; Ctrl+Insert and Shift+Delete copy and cut.
    click(*second);
    // The selection covers the whole text, which is empty at this point, so the Shift+Insert paste
    // leaves exactly the clipboard's 帐号abc with the caret at its end.
    perform({Key(VK_HOME), Key(VK_END, kShift), Key(VK_INSERT, kShift)});
    EXPECT_EQ(text(*second), "帐号abc");
    // Shift+Left from the end selects only the final c, and Ctrl+Insert copies it.
    perform({Key(VK_LEFT, kShift), Key(VK_INSERT, kCtrl)});
    EXPECT_EQ(runtime::ClipboardText(), "c");
    perform({Key(VK_END), Key(VK_HOME, kShift), Key(VK_DELETE, kShift)});
    EXPECT_EQ(text(*second), "");
    EXPECT_EQ(runtime::ClipboardText(), "帐号abc");

    // Without a selection, copying leaves the clipboard as it was.
    perform({Type(L"q"), Key('C', kCtrl), Key('X', kCtrl)});
    EXPECT_EQ(runtime::ClipboardText(), "帐号abc");
    // Ctrl+X with nothing selected also leaves the text unchanged.
    EXPECT_EQ(text(*second), "q");
}

TEST_F(EditBoxTest, PastedTextEndsAtItsFirstLineBreak) {
    struct Case {
        std::string onClipboard;
        std::string pasted;
    } cases[] = {
        {"ab\r\ncd", "ab"},
        {"ab\ncd", "ab"},
        {"帐号\rcd", "帐号"},
        {"\r\nab", ""},
        {"a\tb", "ab"},
    };
    // Each case first presses Ctrl+A, so the paste replaces the previous case's text. A carriage
    // return or line feed ends the pasted text, "\r\nab" pastes nothing, and tabs are dropped.
    click(*first);
    for (const Case& c : cases) {
        ASSERT_TRUE(runtime::PutTextOnClipboard(c.onClipboard, nullptr));
        perform({Key('A', kCtrl), Key('V', kCtrl)});
        EXPECT_EQ(text(*first), c.pasted) << testing::PrintToString(c.onClipboard);
    }
    // Unicode text from other programs keeps what code page 936 lacks.
    PutUnicodeOnClipboard(L"x\u0E01y\u5E10\U0001F600");
    perform({Key('A', kCtrl), Key('V', kCtrl)});
    EXPECT_EQ(text(*first), "x\x81\x32\xCE\x39y帐\x94\x39\xFC\x36");
    EXPECT_EQ(caret(*first), 12);
}

TEST_F(EditBoxTest, ClickPlacesTheCaretAtTheNearestCharacterBoundary) {
    click(*first);
    perform({Type(L"abcdef")});
    Rect box = uitest::ScreenRect(ui, *first);
    POINT leftEdge{box.left + 2, box.top + box.height / 2};
    // A click two pixels inside the left edge puts the caret at 0, so X goes in front.
    uitest::ClickAt(ui, leftEdge);
    perform({Type(L"X")});
    EXPECT_EQ(text(*first), "Xabcdef");
    // Three pixels inside the right edge lands past the last character of Xabcdef, which is 7
    // bytes.
    uitest::ClickAt(ui, {box.right() - 3, box.top + box.height / 2});
    EXPECT_EQ(caret(*first), 7);

    // Every boundary of a mixed text, clicked a pixel either side, gets the caret there.
    // (Two clicks in a row at one boundary would make a double-click.)
    ui.run([&] { first->setText("a帐b号cd"); });
    // These are every boundary of a帐b号cd: a is 0-1, 帐 1-3, b 3-4, 号 4-6, c 6-7 and d 7-8.
    const int positions[] = {0, 1, 3, 4, 6, 7, 8};
    std::vector<POINT> points;
    // All points are measured before any click, because screenPointOf itself moves the caret.
    for (int position : positions) points.push_back(screenPointOf(*first, position));
    // Each pass visits every point in turn, so two consecutive clicks never hit the same boundary.
    for (int nudge : {-1, 1})
        for (size_t i = 0; i < points.size(); ++i) {
            uitest::ClickAt(ui, {points[i].x + nudge, points[i].y});
            EXPECT_EQ(caret(*first), positions[i]) << "nudge " << nudge;
        }
}

TEST_F(EditBoxTest, MouseSelects) {
    click(*first);
    perform({Type(L"one 帐号 three")});
    // In "one 帐号 three", 3 ends "one", 帐 spans 4-5, 号 spans 6-7, 8 ends 号, and three spans 9-13,
    // so 11 lies inside three and 6 lies between 帐 and 号.
    POINT start = screenPointOf(*first, 0), three = screenPointOf(*first, 3), chinese = screenPointOf(*first, 4),
          inChinese = screenPointOf(*first, 6), end = screenPointOf(*first, 8), inThree = screenPointOf(*first, 11);
    // Drag from the start of "帐号" to the end of it.
    uitest::PressAt(ui, chinese);
    uitest::MoveMouse(end.x, end.y);
    uitest::ReleaseAt(ui, end);
    EXPECT_EQ(ui.run([&] { return first->selectedText(); }), "帐号");
    // The caret ends where the drag was released, at 8.
    EXPECT_EQ(caret(*first), 8);

    // Shift+click extends from where the caret was. (The pointer moves before Shift goes
    // down: under Wine a move takes the modifier state from the X server, which has none.)
    uitest::ClickAt(ui, start);
    uitest::MoveMouse(three.x, three.y);
    ui.waitIdle();
    uitest::KeyDown(VK_SHIFT);
    uitest::LeftDown();
    uitest::LeftUp();
    uitest::KeyUp(VK_SHIFT);
    ui.waitIdle();
    EXPECT_EQ(ui.run([&] { return first->selectedText(); }), "one");

    // A double-click selects the word under the pointer.
    uitest::DoubleClickAt(ui, inThree);
    EXPECT_EQ(ui.run([&] { return first->selectedText(); }), "three");
    // Two pixels right of the 帐/号 boundary lies inside 号, and the word there is the whole 帐号 run.
    uitest::DoubleClickAt(ui, {inChinese.x + 2, inChinese.y});
    EXPECT_EQ(ui.run([&] { return first->selectedText(); }), "帐号");
}

TEST_F(EditBoxTest, LongTextScrollsAndIsDrawnWhereTheCaretSays) {
    // Wide letters and Chinese characters with a run of spaces among them: about 270
    // pixels in a box of 200.
    click(*first);
    perform({Type(L"WWWW帐号WWWW   WWWW密码WWWW")});
    // Bytes: WWWW 0-3, 帐号 4-7, WWWW 8-11, three spaces 12-14, WWWW 15-18, 密码 19-22 and WWWW 23-26,
    // for 27 in all.
    const int length = 27, gapStart = 12, gapEnd = 15;  // byte offsets
    const int width = first->width();
    auto caretX = [&] { return ui.run([&] { return first->caretRect().left; }); };
    // The caret counts as in view when its x lies in the padding-trimmed interior. Each check
    // below shows that the box scrolled to keep it there.
    auto caretInside = [&] { return caretX() >= EditBox::kPadding && caretX() < width - EditBox::kPadding; };
    EXPECT_TRUE(caretInside());
    perform({Key(VK_HOME)});
    // Home scrolls back to the start, so the caret sits exactly at the padding.
    EXPECT_EQ(caretX(), EditBox::kPadding);
    for (int i = 0; i < 20; ++i) perform({Key(VK_RIGHT)});
    EXPECT_TRUE(caretInside());
    perform({Key(VK_END)});
    EXPECT_TRUE(caretInside());
    for (int i = 0; i < 15; ++i) perform({Key(VK_LEFT)});
    EXPECT_TRUE(caretInside());
    perform({Key(VK_END)});

    // With the focus elsewhere no caret is drawn, so the dark pixels are the text alone.
    // Wherever the text is scrolled, the characters stand where the caret positions say:
    // the text ends at the end's caret, the blank run lies between the spaces' carets.
    click(window->get<Element>("button"));
    Rect box = uitest::ScreenRect(ui, *first);
    // Setting the caret may scroll the text. The returned x is in the box's own coordinates, the
    // same as InkColumns' columns.
    auto caretAt = [&](int position) {
        return ui.run([&] {
            first->setSelection(position, position);
            return first->caretRect().left;
        });
    };
    // On the first pass the caret goes to the end, scrolling there; on the second it goes to 0,
    // scrolling back to the start.
    for (int scrolledTo : {length, 0}) {
        // The blank run is in view at either end, so putting the caret there scrolls nothing.
        int end = caretAt(scrolledTo), blankFrom = caretAt(gapStart), blankTo = caretAt(gapEnd);
        ui.waitIdle();
        InkSpan ink = Span(InkColumns(box));
        // At the start, the first ink sits at the padding. At the end, the last ink column is one
        // before the end caret. Both allow two pixels of slack for glyph edges.
        if (scrolledTo == 0) EXPECT_NEAR(ink.first, EditBox::kPadding, 2);
        else EXPECT_NEAR(ink.last, end - 1, 2);
        // The blank run should begin at the caret of byte 12 and end one column before the caret
        // of byte 15.
        EXPECT_NEAR(ink.gapFirst, blankFrom, 2) << scrolledTo;
        EXPECT_NEAR(ink.gapLast, blankTo - 1, 2) << scrolledTo;
    }
}

TEST_F(EditBoxTest, EnterAndEscGoToTheOwnerAndEscWithoutFocusCloses) {
    click(*first);
    // Enter and Esc both reach the owner's handlers, and neither changes the text nor closes the
    // window.
    perform({Type(L"ab"), Key(VK_RETURN), Key(VK_ESCAPE)});
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"enter", "escape"}));
    EXPECT_EQ(text(*first), "ab");
    EXPECT_FALSE(ui.run([&] { return window->destroyed(); }));

    // A box without an Esc handler claims Esc as well.
    click(*second);
    // Moving the focus to the second box fires only the first box's focus-lost callback.
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"focus lost"});
    perform({Key(VK_ESCAPE)});
    EXPECT_FALSE(ui.run([&] { return window->destroyed(); }));

    click(window->get<Element>("button"));
    // After the button click no element holds the focus, and only then does Esc destroy the
    // window.
    EXPECT_EQ(ui.run([&] { return window->focusedElement(); }), nullptr);
    perform({Key(VK_ESCAPE)});
    EXPECT_TRUE(ui.run([&] { return window->destroyed(); }));
}

TEST_F(EditBoxTest, ChineseTypedWhileALongLoopHandlesEventsArrivesWhole) {
    // The program's long loops (encoding a save, waiting for a write) handle the windows'
    // events as they go. Taken from the queue as ANSI messages, typed characters would pass
    // through the system's ANSI code page, which here lacks Chinese.
    using Loop = std::function<void(const std::atomic<bool>& done)>;
    struct Case {
        const char* what;
        Loop loop;
    } cases[] = {
        {"a step-by-step loop", [](const std::atomic<bool>& done) {
             runtime::PendingEventsPump pump;
             while (!done) pump.afterStep();
         }},
        {"waiting until done", [](const std::atomic<bool>& done) {
             runtime::ProcessPendingEventsUntil([&] { return done.load(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.run([&] { first->setText(""); });
        click(*first);
        std::atomic<bool> done{false}, looping{false};
        std::promise<void> entered, returned;
        // post, not run, is used so the test thread goes on while the UI thread sits inside the
        // loop.
        ui.post([&] {
            looping = true;
            // Setting entered before the loop starts lets the test wait up to 10 seconds until the
            // loop is about to begin before it types.
            entered.set_value();
            c.loop(done);
            looping = false;
            returned.set_value();
        });
        ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        perform({Type(L"帐号abc密码")});
        EXPECT_EQ(text(*first), "帐号abc密码");
        // looping still being true shows that the loop's own event handling delivered the text.
        EXPECT_TRUE(looping) << "the text arrived only after the loop";
        done = true;
        // The posted task refers to this iteration's locals, so the case waits for returned before
        // they go out of scope and before the next case or TearDown uses the UI thread.
        ASSERT_EQ(returned.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
}

TEST_F(EditBoxTest, ImeCompositionShowsAtTheCaretAndItsResultIsInsertedOnce) {
    click(*first);
    // After typing ab, Left puts the caret at 1, between a and b. Its x is recorded to compare
    // with later.
    perform({Type(L"ab"), Key(VK_LEFT)});
    int caretBefore = ui.run([&] { return first->caretRect().left; });
    HWND hwnd = window->handle();
    // Sets the composition string on the UI thread through the window's input context; the length
    // passed is in bytes, wcslen * 2.
    auto compose = [&](const wchar_t* text) {
        ui.run([&] {
            HIMC ime = ImmGetContext(hwnd);
            ImmSetCompositionStringW(ime, SCS_SETSTR, const_cast<wchar_t*>(text),
                                     static_cast<DWORD>(wcslen(text) * sizeof(wchar_t)), nullptr, 0);
            ImmReleaseContext(hwnd, ime);
        });
        ui.waitIdle();
    };
    auto finish = [&](DWORD how) {
        ui.run([&] {
            HIMC ime = ImmGetContext(hwnd);
            ImmNotifyIME(ime, NI_COMPOSITIONSTR, how, 0);
            ImmReleaseContext(hwnd, ime);
        });
        ui.waitIdle();
    };

    // A composition is shown but not stored: the text stays ab, and the caret is drawn more than
    // 20 pixels further right, after the composition.
    compose(L"zhang");
    EXPECT_EQ(ui.run([&] { return first->compositionText(); }), L"zhang");
    EXPECT_EQ(text(*first), "ab");
    EXPECT_GT(ui.run([&] { return first->caretRect().left; }), caretBefore + 20);
    // The composition window's position must equal the caret rectangle moved from box coordinates
    // into window coordinates by the box's left and top.
    POINT placed = ui.run([&] {
        HIMC ime = ImmGetContext(hwnd);
        COMPOSITIONFORM form{};
        ImmGetCompositionWindow(ime, &form);
        ImmReleaseContext(hwnd, ime);
        return form.ptCurrentPos;
    });
    Rect caretInWindow = ui.run([&] { return first->caretRect().offset(first->left(), first->top()); });
    EXPECT_EQ(placed.x, caretInWindow.left);
    EXPECT_EQ(placed.y, caretInWindow.top);

    compose(L"帐号");
    // Completing inserts 帐号 once at byte 1, giving a帐号b, and the caret moves to 1 + 4 = 5.
    finish(CPS_COMPLETE);
    EXPECT_EQ(text(*first), "a帐号b");
    EXPECT_EQ(caret(*first), 5);
    EXPECT_EQ(ui.run([&] { return first->compositionText(); }), L"");

    compose(L"mi");
    // Cancelling leaves the text as it was, and the caret stays after the inserted 帐号, right of
    // its earlier x.
    finish(CPS_CANCEL);
    EXPECT_EQ(text(*first), "a帐号b");
    EXPECT_EQ(ui.run([&] { return first->caretRect().left; }) > caretBefore, true);

    // Losing the focus drops a composition in progress.
    compose(L"ma");
    click(*second);
    EXPECT_EQ(ui.run([&] { return first->compositionText(); }), L"");
    EXPECT_EQ(text(*first), "a帐号b");
    // The dropped composition reaches neither box.
    EXPECT_EQ(text(*second), "");
}

}  // namespace
