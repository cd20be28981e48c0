#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "mainwindow/RecordColumns.h"
#include "platform/skinkit/EditBox.h"
#include "platform/skinkit/RowCells.h"
#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/SuperListBox.h"
#include "tests/ui/UiDriver.h"

using namespace skinkit;

namespace {

using Events = std::vector<std::string>;

WindowDefinition ListWindow() {
    WindowDefinition w;
    w.name = "ListTest";
    w.width = 820;
    w.height = 520;
    ElementDefinition background;
    background.name = "background";
    background.kind = ElementKind::PictureBox;
    background.width = 820;
    background.height = 520;
    ElementDefinition other;
    other.name = "other";
    other.kind = ElementKind::Button;
    other.left = 10;
    other.top = 475;
    other.width = 80;
    other.height = 30;
    ElementDefinition list;
    list.name = "list";
    list.kind = ElementKind::SuperListBox;
    list.left = 32;
    list.top = 40;
    list.width = 756;
    list.height = 420;
    list.fontSize = 14;
    list.rowHeight = 20;
    w.elements = {background, other, list};
    return w;
}

// The texts a row holds in the tests: its number, an account and a note that name it,
// a hidden web address, and the button text.
std::string Cell(int row, int column) {
    switch (column) {
        case 1: return std::to_string(row);
        case 3: return "acct" + std::to_string(row);
        case 9: return "备注" + std::to_string(row);
        case 10: return "http://example.com/" + std::to_string(row);
        case 11: return "打开网址";
        default: return {};
    }
}

// Appends rows the way the loader does: deferred, cell by cell, then one refresh.
void AppendRows(SuperListBox& list, int count) {
    for (int i = 0; i < count; ++i) {
        int row = list.AppendRow(true);
        for (int column : {1, 3, 9, 10, 11}) list.SetCellText(row, column, Cell(row, column));
        list.Refresh();
    }
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui.run([&] {
            auto* w = new SkinWindow(ListWindow());
            list = &w->get<SuperListBox>("list");
            mainwindow::SetUpRecordListColumns(*list);
            list->onCellClick = [this](int row, int column) {
                events.push_back("cell " + std::to_string(row) + " " + std::to_string(column));
            };
            list->onRightClick = [this](int row, int column) {
                events.push_back("right " + std::to_string(row) + " " + std::to_string(column));
            };
            w->show();
            return w;
        });
        ui.waitIdle();
    }
    void TearDown() override {
        ui.run([&] { delete window; });
    }

    Events takeEvents() {
        return ui.run([&] { return std::exchange(events, {}); });
    }
    POINT origin() {
        RECT r;
        GetWindowRect(window->handle(), &r);
        return {r.left, r.top};
    }
    // The centre of a cell on the screen, moved `dx` pixels across.
    POINT cellPoint(int row, int column, int dx = 0) {
        Rect r = ui.run([&] { return list->CellRect(row, column); });
        EXPECT_FALSE(r.empty()) << "row " << row << " column " << column << " is not in view";
        POINT o = origin();
        return {o.x + r.left + r.width / 2 + dx, o.y + r.top + r.height / 2};
    }
    // A point of the list at (x, y) in its own coordinates.
    POINT listPoint(int x, int y) {
        Rect r = ui.run([&] { return list->windowRect(); });
        POINT o = origin();
        return {o.x + r.left + x, o.y + r.top + y};
    }
    // A click on one exact pixel. An absolute move can land a pixel off (the driver
    // scales screen coordinates to 0..65535), so the cursor is put in place first.
    void clickExactly(POINT p) {
        uitest::MoveMouse(p.x, p.y);
        SetCursorPos(p.x, p.y);
        ui.waitIdle();
        POINT now{};
        GetCursorPos(&now);
        ASSERT_EQ(now.x * 10000 + now.y, p.x * 10000 + p.y);
        uitest::LeftDown();
        uitest::LeftUp();
        ui.waitIdle();
    }
    bool editing() {
        return ui.run([&] { return list->editing(); });
    }
    std::string editorText() {
        return ui.run([&] { return list->editor() ? list->editor()->text() : std::string("(no editor)"); });
    }

    uitest::UiThread& ui = uitest::SharedUiThread();
    SkinWindow* window = nullptr;
    SuperListBox* list = nullptr;
    Events events;  // UI thread
};

// --- The operations, called directly ---

TEST_F(ListTest, RowOperationsKeepRowsInOrderAndOneRowSelected) {
    struct Case {
        const char* name;
        std::function<void(SuperListBox&)> act;
        int current;
        std::vector<std::string> accounts;  // column 3 of every row, top to bottom
    };
    const std::vector<Case> cases = {
        {"append adds an empty, unselected row at the end",
         [](SuperListBox& l) { EXPECT_EQ(l.AppendRow(true), 6); },
         0, {"acct1", "acct2", "acct3", "acct4", "acct5", ""}},
        {"a selection replaces the previous one",
         [](SuperListBox& l) { l.SelectRow(2, true); l.SelectRow(4, true); }, 4,
         {"acct1", "acct2", "acct3", "acct4", "acct5"}},
        {"selecting the selected row changes nothing",
         [](SuperListBox& l) { l.SelectRow(3, true); l.SelectRow(3, true); }, 3,
         {"acct1", "acct2", "acct3", "acct4", "acct5"}},
        {"deselecting the selected row leaves no current row",
         [](SuperListBox& l) { l.SelectRow(3, true); l.SelectRow(3, false); }, 0,
         {"acct1", "acct2", "acct3", "acct4", "acct5"}},
        {"rows outside the list are not selected",
         [](SuperListBox& l) { l.SelectRow(0, true); l.SelectRow(6, true); l.SelectRow(-1, true); }, 0,
         {"acct1", "acct2", "acct3", "acct4", "acct5"}},
        {"deleting the selected row moves the rows below up",
         [](SuperListBox& l) { l.SelectRow(2, true); l.DeleteSelectedRows(); }, 0,
         {"acct1", "acct3", "acct4", "acct5"}},
        {"deleting the last row", [](SuperListBox& l) { l.SelectRow(5, true); l.DeleteSelectedRows(); }, 0,
         {"acct1", "acct2", "acct3", "acct4"}},
        {"with nothing selected nothing is deleted", [](SuperListBox& l) { l.DeleteSelectedRows(); }, 0,
         {"acct1", "acct2", "acct3", "acct4", "acct5"}},
        {"deleting all rows", [](SuperListBox& l) { l.SelectRow(3, true); l.DeleteAllRows(); }, 0, {}},
        {"a batch is appended after the last row with its cells, the selection kept",
         [](SuperListBox& l) {
             l.SelectRow(2, true);
             std::vector<std::string> full(13, "z");  // cells past the last column are dropped
             full[2] = "b2";
             EXPECT_EQ(l.AppendRows({{"6", "c", "b1"}, {}, full}), 8);
             EXPECT_EQ(l.GetCellText(8, 11), "z");
             EXPECT_EQ(l.GetCellText(6, 4), "");
         },
         2, {"acct1", "acct2", "acct3", "acct4", "acct5", "b1", "", "b2"}},
        {"appending after deleting all starts at row 1",
         [](SuperListBox& l) { l.DeleteAllRows(); EXPECT_EQ(l.AppendRow(false), 1); }, 0, {""}},
        {"setting a cell past the last row, or of a bad column, changes nothing",
         [](SuperListBox& l) {
             l.SetCellText(6, 3, "x"); l.SetCellText(-1, 3, "x"); l.SetCellText(1, 0, "x"); l.SetCellText(1, 12, "x");
         },
         0, {"acct1", "acct2", "acct3", "acct4", "acct5"}},
        {"a cell keeps a copy of the text",
         [](SuperListBox& l) {
             std::string text = "mine";
             l.SetCellText(1, 3, text);
             text[0] = 'X';
         },
         0, {"mine", "acct2", "acct3", "acct4", "acct5"}},
        {"the no-redraw option still stores the text", [](SuperListBox& l) { l.SetCellText(2, 3, "quiet", true); },
         0, {"acct1", "quiet", "acct3", "acct4", "acct5"}},
    };
    for (const Case& c : cases) {
        list->DeleteAllRows();
        AppendRows(*list, 5);
        c.act(*list);
        std::vector<std::string> accounts;
        for (int row = 1; row <= list->GetRowCount(); ++row) accounts.push_back(list->GetCellText(row, 3));
        EXPECT_EQ(list->CurrentRow(), c.current) << c.name;
        EXPECT_EQ(accounts, c.accounts) << c.name;
    }
}

TEST_F(ListTest, RowsAppendedFromViewsKeepEveryCellThroughLaterChanges) {
    AppendRows(*list, 1);
    // Two full rows and one that is given only three cells: empty cells, double-byte texts
    // and bytes that are not characters on their own, all in one block per row.
    const std::vector<std::string_view> run = {
        "2", "", "acct2", "密码", "", "a@example.com", "\x80\xff", "", "备注", "", "打开网址",
        "3", "类", "", "", "13800000000", "", "", "名", "", "http://example.com/3", "",
        "4", "", "acct4",
    };
    auto version = [&] {
        std::string text;
        return list->AppendRowsText(1, 1, {3}, "", "", text, nullptr).version;
    };
    const std::uint64_t before = version();
    EXPECT_EQ(list->AppendRows(3, 11,
                               [&](int index, std::span<std::string_view> cells) {
                                   const size_t first = static_cast<size_t>(index) * 11;
                                   for (size_t i = 0; i < cells.size() && first + i < run.size(); ++i)
                                       cells[i] = run[first + i];
                               }),
              4);
    const std::uint64_t appended = version();
    EXPECT_NE(appended, before);

    // Cells set later grow, shrink and empty cells with others before and after them.
    list->SetCellText(2, 3, "a much longer account than before");
    list->SetCellText(2, 1, "");
    list->SetCellText(3, 5, "1");
    list->SetCellText(3, 11, "last");
    list->SetCellText(4, 11, "过");
    EXPECT_NE(version(), appended);

    const std::vector<std::vector<std::string>> expected = {
        {"", "", "a much longer account than before", "密码", "", "a@example.com", "\x80\xff", "", "备注", "",
         "打开网址"},
        {"3", "类", "", "", "1", "", "", "名", "", "http://example.com/3", "last"},
        {"4", "", "acct4", "", "", "", "", "", "", "", "过"},
    };
    for (int row = 2; row <= 4; ++row) {
        std::vector<std::string> cells;
        for (int column = 1; column <= 11; ++column) cells.push_back(list->GetCellText(row, column));
        EXPECT_EQ(cells, expected[row - 2]) << "row " << row;
    }
    std::string saved;
    list->AppendRowText(3, {2, 5, 11}, "|", saved);
    EXPECT_EQ(saved, "类|1|last");
}

TEST_F(ListTest, CellTextsOfTitlesRowsAndOutOfRangeCells) {
    EXPECT_EQ(list->GetRowCount(), 0);
    AppendRows(*list, 3);
    struct Case {
        int row, column;
        std::string expected;
    } cases[] = {
        {0, 1, "序号"},   {0, 2, "账号类别"}, {0, 10, "网址"}, {0, 11, ""},
        {2, 3, "acct2"},  {2, 10, "http://example.com/2"},  // a hidden column still holds its text
        {3, 2, ""},        // never set
        {4, 3, ""},        // past the last row
        {-1, 3, ""},      {1, 0, ""},        {1, 12, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(list->GetCellText(c.row, c.column), c.expected) << c.row << "," << c.column;
}

TEST_F(ListTest, ColumnsInsertedOutsideTheListAreAppended) {
    SkinWindow* w = ui.run([] { return new SkinWindow(ListWindow()); });
    auto& fresh = w->get<SuperListBox>("list");
    fresh.InsertColumn(1, 50, "A", 0, true);
    fresh.InsertColumn(2, 50, "B", 0, true);
    fresh.AppendRow(false);
    fresh.SetCellText(1, 1, "a");
    fresh.SetCellText(1, 2, "b");
    fresh.InsertColumn(1, 50, "front", 0, true);  // a real position: the others move right
    fresh.InsertColumn(0, 50, "zero", 0, true);
    fresh.InsertColumn(-3, 50, "negative", 0, true);
    fresh.InsertColumn(99, 50, "far", 0, true);
    std::vector<std::string> titles, cells;
    for (int c = 1; c <= 6; ++c) titles.push_back(fresh.GetCellText(0, c)), cells.push_back(fresh.GetCellText(1, c));
    EXPECT_EQ(titles, (std::vector<std::string>{"front", "A", "B", "zero", "negative", "far"}));
    EXPECT_EQ(cells, (std::vector<std::string>{"", "a", "b", "", "", ""}));
    ui.run([&] { delete w; });
}

TEST_F(ListTest, LayoutFollowsRowHeightAndDeferredRowsWaitForRefresh) {
    SkinWindow* w = ui.run([] { return new SkinWindow(ListWindow()); });
    auto& fresh = w->get<SuperListBox>("list");
    EXPECT_EQ(fresh.RowHeight(), 20);  // from the definition
    fresh.InsertColumn(1, 100, "A", 0, true);
    for (int i = 0; i < 5; ++i) fresh.AppendRow(false);
    EXPECT_EQ(ui.run([&] { return fresh.CellRect(5, 1).height; }), 20);
    fresh.SetRowHeight(30);
    EXPECT_EQ(fresh.RowHeight(), 30);
    EXPECT_EQ(ui.run([&] { return fresh.CellRect(5, 1).height; }), 30);

    // Deferred rows exist for the operations but are neither drawn nor scrolled to.
    for (int i = 0; i < 100; ++i) fresh.AppendRow(true);
    EXPECT_EQ(fresh.GetRowCount(), 105);
    EXPECT_TRUE(ui.run([&] { return fresh.CellRect(6, 1).empty(); }));
    fresh.ScrollToRow(90);
    EXPECT_EQ(fresh.FirstVisibleRow(), 1);  // five rows fit into the view
    fresh.Refresh();
    EXPECT_FALSE(ui.run([&] { return fresh.CellRect(6, 1).empty(); }));
    fresh.ScrollToRow(90);
    EXPECT_EQ(fresh.FirstVisibleRow(), 90);
    fresh.ScrollToRow(1000);  // the last row ends at the bottom of the view
    int visible = (420 - SuperListBox::kHeaderHeight) / 30;
    EXPECT_EQ(fresh.FirstVisibleRow(), 105 - visible + 1);

    // Rows appended in a batch are laid out at once, and so are deferred rows before them.
    for (int i = 0; i < 2; ++i) fresh.AppendRow(true);
    EXPECT_EQ(fresh.AppendRows(std::vector<std::vector<std::string>>(3)), 110);
    fresh.ScrollToRow(1000);
    EXPECT_EQ(fresh.FirstVisibleRow(), 110 - visible + 1);
    EXPECT_FALSE(ui.run([&] { return fresh.CellRect(110, 1).empty(); }));
    ui.run([&] { delete w; });
}

// --- Selection and events under the mouse ---

TEST_F(ListTest, ClicksSelectAndReportTheirRowAndColumn) {
    AppendRows(*list, 5);
    constexpr int kHeader = -1, kBelow = 99;
    struct Spot {
        int row, column;
    };
    struct Case {
        const char* name;
        bool right;
        Spot press, release;
        Events expected;
        int current;  // row 1 is selected before each case
    } cases[] = {
        {"click", false, {3, 2}, {3, 2}, {"cell 3 2"}, 3},
        {"click on the button cell", false, {5, 11}, {5, 11}, {"cell 5 11"}, 5},
        {"release in another column of the row", false, {4, 11}, {4, 9}, {"cell 4 0"}, 4},
        {"release on another row", false, {2, 3}, {5, 3}, {}, 2},
        {"press on the header", false, {kHeader, 3}, {kHeader, 3}, {}, 1},
        {"press below the last row", false, {kBelow, 3}, {kBelow, 3}, {}, 1},
        {"right click selects nothing", true, {3, 4}, {3, 4}, {"right 3 4"}, 1},
        {"right release in another column", true, {4, 2}, {4, 5}, {"right 4 0"}, 1},
        {"right release on another row", true, {2, 3}, {3, 3}, {}, 1},
        {"right click on the header", true, {kHeader, 3}, {kHeader, 3}, {}, 1},
        {"right click below the last row", true, {kBelow, 3}, {kBelow, 3}, {}, 1},
    };
    auto at = [&](Spot s) {
        if (s.row == kHeader || s.row == kBelow) {
            POINT p = cellPoint(1, s.column);
            return POINT{p.x, listPoint(0, s.row == kHeader ? 15 : 300).y};
        }
        return cellPoint(s.row, s.column);
    };
    for (const Case& c : cases) {
        list->SelectRow(1, true);
        POINT press = at(c.press), release = at(c.release);
        uitest::MoveMouse(press.x, press.y);
        c.right ? uitest::RightDown() : uitest::LeftDown();
        ui.waitIdle();
        uitest::MoveMouse(release.x, release.y);
        c.right ? uitest::RightUp() : uitest::LeftUp();
        ui.waitIdle();
        EXPECT_EQ(takeEvents(), c.expected) << c.name;
        EXPECT_EQ(list->CurrentRow(), c.current) << c.name;
    }
}

TEST_F(ListTest, HiddenColumnsAreNeverHit) {
    AppendRows(*list, 3);
    for (int hidden : {7, 8, 10}) EXPECT_TRUE(ui.run([&] { return list->CellRect(1, hidden).empty(); }));
    // Columns 7 and 8 would start where column 9 does; column 10 where 11 does.
    Rect note = ui.run([&] { return list->CellRect(2, 9); });
    Rect button = ui.run([&] { return list->CellRect(2, 11); });
    POINT o = origin();
    clickExactly({o.x + note.left, o.y + note.top + 10});
    clickExactly({o.x + button.left, o.y + button.top + 10});
    EXPECT_EQ(takeEvents(), (Events{"cell 2 9", "cell 2 11"}));
    uitest::DoubleClickAt(ui, {o.x + note.left + 1, o.y + note.top + 10});
    EXPECT_EQ(ui.run([&] { return list->editingColumn(); }), 9);
}

// Reads what the screen shows: the list is a layered window, so its pixels are on the
// X server's root window.
COLORREF ScreenPixel(POINT p) {
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return c;
}

TEST_F(ListTest, ButtonCellLooksPressedWhileTheButtonIsHeldOnIt) {
    AppendRows(*list, 2);
    Rect cell = ui.run([&] { return list->CellRect(1, 11); });
    POINT o = origin();
    // Inside the button's face, above its text.
    POINT face{o.x + cell.left + cell.width / 2, o.y + cell.top + 6};
    POINT away = cellPoint(2, 3);
    uitest::MoveMouse(away.x, away.y);
    ui.waitIdle();
    COLORREF normal = ScreenPixel(face);
    uitest::PressAt(ui, face);
    COLORREF held = ScreenPixel(face);
    uitest::MoveMouse(away.x, away.y);  // still held, but no longer over it
    ui.waitIdle();
    COLORREF heldElsewhere = ScreenPixel(face);
    uitest::ReleaseAt(ui, away);
    EXPECT_NE(held, normal);
    EXPECT_EQ(heldElsewhere, normal);
    EXPECT_EQ(takeEvents(), Events{});  // pressed on row 1, released on row 2
}

// The text of a rectangle of the window's frame: pixels dark enough to be ink, and the
// columns and rows where there are any.
struct Ink {
    std::vector<bool> mask;  // row by row, the rectangle's width to a row
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;  // [left, right), [top, bottom)
};

Ink InkIn(const SkinWindow& window, const Rect& r) {
    const auto* frame = static_cast<const std::uint32_t*>(window.bufferPixels());
    Ink ink;
    for (int y = r.top; y < r.bottom(); ++y)
        for (int x = r.left; x < r.right(); ++x) {
            std::uint32_t p = frame[static_cast<size_t>(y) * window.width() + x];
            bool dark = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 160;
            ink.mask.push_back(dark);
            if (!dark) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    return ink;
}

TEST_F(ListTest, PhoneAndSerialNumbersShowWholeInTheirColumns) {
    // The longest texts of the two narrowest columns, each beside one that differs only in
    // its last digit: when they are cut short, every row reads the same.
    struct Case {
        int column;
        const char* text;
        const char* other;
    } cases[] = {{1, "99998", "99999"}, {5, "13800000000", "13800000009"}};
    AppendRows(*list, 3);
    POINT away = uitest::Centre(ui, window->get<Element>("other"));
    uitest::MoveMouse(away.x, away.y);
    ui.waitIdle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        list->SetCellText(1, c.column, c.text);
        list->SetCellText(3, c.column, c.other);  // rows 1 and 3 share their background
        const int columnWidth = mainwindow::RecordColumnAt(c.column).width;
        int measured = ui.run([&] { return list->cellTextWidth(c.text); });
        EXPECT_LE(measured + 4, columnWidth) << "measured " << measured << " pixels";

        Rect cell = ui.run([&] { return list->CellRect(1, c.column); });
        Rect otherCell = ui.run([&] { return list->CellRect(3, c.column); });
        auto [ink, otherInk] = ui.run([&] {
            window->paintNow();
            return std::make_pair(InkIn(*window, cell), InkIn(*window, otherCell));
        });
        ASSERT_LT(ink.left, ink.right) << "nothing drawn";
        EXPECT_GT(ink.left, cell.left);
        EXPECT_LT(ink.right, cell.right());
        // Blank pixels at either end of the first and last digit aside, the ink is as wide as the text.
        EXPECT_GE(ink.right - ink.left, measured - 4) << "the text is cut short";
        int differing = 0;
        for (size_t i = 0; i < ink.mask.size(); ++i) differing += ink.mask[i] != otherInk.mask[i];
        EXPECT_GT(differing, 0) << "the last digit does not show";
        // Digits stay as tall as at a 12-pixel font at least.
        EXPECT_GE(ink.bottom - ink.top, 9);
    }
}

// --- In-place editing ---

TEST_F(ListTest, DoubleClickEditsTheCellAndEnterStoresIt) {
    AppendRows(*list, 5);
    uitest::DoubleClickAt(ui, cellPoint(2, 3));
    ASSERT_TRUE(editing());
    EXPECT_EQ(editorText(), "acct2");
    EXPECT_EQ(ui.run([&] { return window->focusedElement(); }), list->editor());
    EXPECT_EQ(takeEvents(), Events{"cell 2 3"});  // the first click is a click; the second is not
    uitest::TypeText(L"新帐号");
    uitest::KeyPress(VK_RETURN);
    ui.waitIdle();
    EXPECT_FALSE(editing());
    EXPECT_EQ(list->GetCellText(2, 3), "新帐号");
    EXPECT_EQ(list->GetCellText(2, 1), "2");
    EXPECT_TRUE(ui.run([&] { return !window->destroyed(); }));
}

TEST_F(ListTest, EnterWithoutTypingKeepsTheCellsBytes) {
    AppendRows(*list, 3);
    const std::string kept = "\x81\x39\xEE\x39" "\x94\x39\xFC\x36" "a\x80\xFF\x81";
    ui.run([&] { list->SetCellText(2, 3, kept); });
    uitest::DoubleClickAt(ui, cellPoint(2, 3));
    ASSERT_TRUE(editing());
    EXPECT_EQ(editorText(), kept);
    uitest::KeyPress(VK_RETURN);
    ui.waitIdle();
    EXPECT_FALSE(editing());
    EXPECT_EQ(list->GetCellText(2, 3), kept);
}

TEST_F(ListTest, EscDiscardsTheEdit) {
    AppendRows(*list, 5);
    uitest::DoubleClickAt(ui, cellPoint(3, 9));
    ASSERT_TRUE(editing());
    uitest::TypeText(L"lost");
    uitest::KeyPress(VK_ESCAPE);
    ui.waitIdle();
    EXPECT_FALSE(editing());
    EXPECT_EQ(list->GetCellText(3, 9), "备注3");
    EXPECT_FALSE(ui.run([&] { return window->destroyed(); }));  // the editor took the Esc
}

TEST_F(ListTest, EveryOtherWayOfLeavingTheEditorStoresIt) {
    AppendRows(*list, 6);
    struct Case {
        const char* name;
        std::function<void()> leave;
        int current;  // row 2 is being edited
    } cases[] = {
        {"press on another row", [&] { uitest::ClickAt(ui, cellPoint(5, 4)); }, 5},
        {"press on the edited row", [&] { uitest::ClickAt(ui, cellPoint(2, 5)); }, 2},
        {"press on another element of the window", [&] { uitest::Click(ui, *window->find("other")); }, 2},
        {"press on the header", [&] { uitest::ClickAt(ui, listPoint(200, 15)); }, 2},
    };
    for (const Case& c : cases) {
        list->SetCellText(2, 3, "before");
        uitest::DoubleClickAt(ui, cellPoint(2, 3, -20));
        ASSERT_TRUE(editing()) << c.name;
        uitest::TypeText(L"after");
        c.leave();
        EXPECT_FALSE(editing()) << c.name;
        EXPECT_EQ(list->GetCellText(2, 3), "after") << c.name;
        EXPECT_EQ(list->CurrentRow(), c.current) << c.name;
        takeEvents();
    }
}

TEST_F(ListTest, DoubleClickOnAnotherEditableCellStoresAndMovesTheEditor) {
    AppendRows(*list, 5);
    uitest::DoubleClickAt(ui, cellPoint(1, 3));
    uitest::TypeText(L"first");
    uitest::DoubleClickAt(ui, cellPoint(4, 9));
    EXPECT_EQ(list->GetCellText(1, 3), "first");
    ASSERT_TRUE(editing());
    EXPECT_EQ(ui.run([&] { return list->editingRow() * 100 + list->editingColumn(); }), 409);
    EXPECT_EQ(editorText(), "备注4");
    // The editor lies over its cell.
    Rect editor = ui.run([&] { return list->editor()->windowRect(); });
    EXPECT_EQ(editor, ui.run([&] { return list->CellRect(4, 9); }));
}

TEST_F(ListTest, PlainAndButtonCellsOpenNoEditor) {
    AppendRows(*list, 5);
    for (int column : {1, 11}) {
        uitest::DoubleClickAt(ui, cellPoint(column == 1 ? 2 : 3, column));
        EXPECT_FALSE(editing()) << column;
    }
    // A double-click is one click: the button cell's click is not reported twice.
    EXPECT_EQ(takeEvents(), (Events{"cell 2 1", "cell 3 11"}));
}

TEST_F(ListTest, ARefusedEditKeepsTheCellAndWhatWasTyped) {
    AppendRows(*list, 5);
    std::vector<std::string> asked;  // UI thread
    bool accept = false;
    ui.run([&] {
        list->onEditEnding = [&](int row, int column, const std::string& text) {
            asked.push_back(std::to_string(row) + " " + std::to_string(column) + " " + text);
            return accept;
        };
    });
    uitest::DoubleClickAt(ui, cellPoint(2, 3));
    uitest::TypeText(L"bad----");
    uitest::KeyPress(VK_RETURN);
    ui.waitIdle();
    EXPECT_EQ(list->GetCellText(2, 3), "acct2");
    EXPECT_TRUE(editing());
    EXPECT_EQ(editorText(), "bad----");

    // A press on another row asks once more, and is refused again.
    uitest::ClickAt(ui, cellPoint(4, 5));
    EXPECT_EQ(list->GetCellText(2, 3), "acct2");
    EXPECT_TRUE(editing());
    EXPECT_EQ(list->CurrentRow(), 4);
    EXPECT_EQ(ui.run([&] { return asked; }), (std::vector<std::string>{"2 3 bad----", "2 3 bad----"}));

    ui.run([&] { accept = true; });
    uitest::ClickAt(ui, cellPoint(5, 5));
    EXPECT_FALSE(editing());
    EXPECT_EQ(list->GetCellText(2, 3), "bad----");
    ui.run([&] { list->onEditEnding = nullptr; });
}

TEST_F(ListTest, AnEditLandsOnItsRowWhenRowsAboveItAreDeleted) {
    AppendRows(*list, 6);
    uitest::DoubleClickAt(ui, cellPoint(5, 3));
    ASSERT_TRUE(editing());
    list->SelectRow(2, true);
    list->DeleteSelectedRows();  // as the delete command would, on the UI thread or not
    ui.waitIdle();
    EXPECT_EQ(ui.run([&] { return list->editingRow(); }), 4);
    uitest::TypeText(L"moved");
    uitest::KeyPress(VK_RETURN);
    ui.waitIdle();
    EXPECT_EQ(list->GetCellText(4, 3), "moved");
    EXPECT_EQ(list->GetCellText(4, 1), "5");

    // When the edited row itself goes, the edit goes with it.
    uitest::DoubleClickAt(ui, cellPoint(3, 3));
    ASSERT_TRUE(editing());
    list->DeleteAllRows();
    ui.waitIdle();
    EXPECT_FALSE(editing());
    AppendRows(*list, 3);
    uitest::KeyPress(VK_RETURN);
    ui.waitIdle();
    EXPECT_EQ(list->GetCellText(3, 3), "acct3");
}

// --- Scrolling ---

TEST_F(ListTest, WheelScrollsThreeRowsPerNotch) {
    AppendRows(*list, 200);
    POINT p = cellPoint(2, 4);
    uitest::MoveMouse(p.x, p.y);
    uitest::Wheel(-WHEEL_DELTA);
    ui.waitIdle();
    EXPECT_EQ(list->FirstVisibleRow(), 4);
    uitest::Wheel(-2 * WHEEL_DELTA);
    ui.waitIdle();
    EXPECT_EQ(list->FirstVisibleRow(), 10);
    uitest::Wheel(WHEEL_DELTA);
    ui.waitIdle();
    EXPECT_EQ(list->FirstVisibleRow(), 7);
    uitest::Wheel(10 * WHEEL_DELTA);
    ui.waitIdle();
    EXPECT_EQ(list->FirstVisibleRow(), 1);

    // Clicks land on the rows that are shown.
    list->ScrollToRow(150);
    ui.waitIdle();
    uitest::ClickAt(ui, cellPoint(152, 2));
    EXPECT_EQ(takeEvents(), Events{"cell 152 2"});
    EXPECT_EQ(list->CurrentRow(), 152);
}

TEST_F(ListTest, ScrollBarDragsAndPages) {
    AppendRows(*list, 300);
    int visible = (420 - SuperListBox::kHeaderHeight) / 30;
    int lastTop = 300 - visible + 1;
    // The thumb starts at the top of the track, right of the rows.
    POINT thumb = listPoint(756 - SuperListBox::kScrollBarWidth / 2, SuperListBox::kHeaderHeight + 8);
    uitest::PressAt(ui, thumb);
    for (int y = 40; y <= 440; y += 40) {  // past the end of the track
        uitest::MoveMouse(thumb.x, thumb.y + y);
        ui.waitIdle();
    }
    EXPECT_EQ(list->FirstVisibleRow(), lastTop);
    uitest::MoveMouse(thumb.x, thumb.y + 200);
    ui.waitIdle();
    int middle = list->FirstVisibleRow();
    EXPECT_GT(middle, 100);
    EXPECT_LT(middle, 200);
    uitest::ReleaseAt(ui, {thumb.x, thumb.y + 200});
    EXPECT_EQ(list->CurrentRow(), 0);  // the scroll bar selects nothing
    EXPECT_EQ(takeEvents(), Events{});

    // A click on the track above the thumb pages up by a view less one row.
    uitest::ClickAt(ui, thumb);
    EXPECT_EQ(list->FirstVisibleRow(), middle - (visible - 1));
}

TEST_F(ListTest, DeleteAllRowsScrollsBackToTheTop) {
    AppendRows(*list, 100);
    list->ScrollToRow(60);
    EXPECT_EQ(list->FirstVisibleRow(), 60);
    list->SelectRow(61, true);
    list->DeleteAllRows();
    EXPECT_EQ(list->FirstVisibleRow(), 0);
    EXPECT_EQ(list->CurrentRow(), 0);
    AppendRows(*list, 100);
    EXPECT_EQ(list->FirstVisibleRow(), 1);
    uitest::ClickAt(ui, cellPoint(1, 2));
    EXPECT_EQ(takeEvents(), Events{"cell 1 2"});
}

// --- Threads ---

TEST_F(ListTest, AWorkerFillsTheListWhileTheUserClicksAndScrolls) {
    AppendRows(*list, 10);
    constexpr int kRows = 20000;
    std::atomic<bool> done{false};
    std::atomic<int> clicks{0};
    std::thread loader([&] {
        list->DeleteAllRows();
        for (int i = 0; i < kRows; ++i) {
            int row = list->AppendRow(true);
            for (int column = 1; column <= 11; ++column) list->SetCellText(row, column, Cell(row, column));
            list->Refresh();
            // Every thousand rows the loader lets a click in, so that clicks fall all
            // through the fill however fast this machine fills.
            if (row % 1000 == 0)
                for (int seen = clicks, waited = 0; clicks == seen && waited < 2000; ++waited) Sleep(1);
        }
        done = true;
    });
    int paintsBefore = ui.run([&] { return window->paintCount(); });
    Events expected;
    while (!done) {
        // Rows are only appended meanwhile, so a row stays where the UI thread says it is.
        int first = list->FirstVisibleRow();
        int row = first + 1 + clicks % 5;  // a different place each time: never a double-click
        Rect r = ui.run([&] { return first > 0 ? list->CellRect(row, 3) : Rect{}; });
        if (!r.empty()) {
            POINT o = origin();
            uitest::ClickAt(ui, {o.x + r.left + r.width / 2, o.y + r.top + r.height / 2});
            expected.push_back("cell " + std::to_string(row) + " 3");
            ++clicks;
        }
        uitest::Wheel(-WHEEL_DELTA);
        ui.waitIdle();
    }
    loader.join();
    ui.waitIdle();
    EXPECT_GE(clicks, kRows / 1000);
    EXPECT_EQ(takeEvents(), expected);
    EXPECT_GT(ui.run([&] { return window->paintCount(); }), paintsBefore);
    ASSERT_EQ(list->GetRowCount(), kRows);
    int wrong = 0;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= 11; ++column) wrong += list->GetCellText(row, column) != Cell(row, column);
    EXPECT_EQ(wrong, 0);
    list->ScrollToRow(kRows);
    ui.waitIdle();
    uitest::ClickAt(ui, cellPoint(kRows, 3));
    EXPECT_EQ(list->CurrentRow(), kRows);
}

}  // namespace

namespace {

TEST(RowCells, CopiesKeepTheCellsAndAMovedFromRowHasNone) {
    const std::string_view texts[] = {"帐号", "", "pw"};
    skinkit::RowCells row(texts, 3);
    skinkit::RowCells copy = row;
    skinkit::RowCells moved = std::move(row);
    EXPECT_EQ(row.size(), 0u);
    row.resize(2);  // a moved-from row is an empty one that can be used again
    EXPECT_EQ(row[1], "");
    for (const skinkit::RowCells* cells : {&copy, &moved}) {
        ASSERT_EQ(cells->size(), 3u);
        EXPECT_EQ((*cells)[0], "帐号");
        EXPECT_EQ((*cells)[2], "pw");
    }
    copy = std::move(moved);
    EXPECT_EQ(moved.size(), 0u);
    EXPECT_EQ(copy[2], "pw");
}

}  // namespace
