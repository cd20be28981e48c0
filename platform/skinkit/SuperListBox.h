#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/skinkit/Element.h"
#include "platform/skinkit/SuperListBoxModel.h"

namespace skinkit {

class EditBox;

// 超级列表框EX: a list of rows under a header of column titles, one selected row at most,
// cells drawn as plain text, as buttons or as texts that a double-click edits in place,
// and its own vertical scroll bar.
//
// The operations (the capitalised members) may be called from any thread: rows live in a
// locked model and a change only asks the window for a repaint; painting, the mouse and
// the in-place editor belong to the UI thread. Rows and columns count from 1.
//
// An edit belongs to its row, not to a row number: when rows above it are deleted the
// editor moves with its row, scrolling keeps it over its cell, and when its row is
// deleted (a reload empties the list) the edit goes with the row.
class SuperListBox : public Element {
public:
    static constexpr int kHeaderHeight = 30;
    static constexpr int kScrollBarWidth = 14;
    static constexpr int kWheelRows = 3;  // rows per wheel notch

    SuperListBox(SkinWindow& window, const ElementDefinition& definition);

    // --- Operations, safe from any thread ---
    // A position below 1 or past the last column appends. The widths are always fixed; the
    // two settings choose the alignment of the title and of the cells (0 near, 1 centred,
    // 2 far).
    void InsertColumn(int position, int width, const std::string& title, int cellStyle, bool fixedWidth,
                      int setting9 = 1, int setting10 = 1);
    // Appends an empty, unselected row and returns the new row count. A deferred row is
    // laid out (drawn, counted in the scroll range) by the next Refresh().
    int AppendRow(bool deferRefresh);
    // Appends unselected rows with the texts of their cells, column 1 first (missing cells
    // are empty), added under one lock and shown with one repaint: a list filled from a
    // worker thread in batches. Returns the new row count.
    int AppendRows(const std::vector<std::vector<std::string>>& rows);
    // The same for `count` rows whose cells `fill` points at (see the model): a large batch
    // makes no strings of its own.
    int AppendRows(int count, int cellsPerRow, const SuperListBoxModel::RowFiller& fill);
    int GetRowCount() const;
    void DeleteAllRows();
    // Row 0 gives the column's title; a row past the last or a bad column gives "".
    std::string GetCellText(int row, int column) const;
    // Appends the texts of `columns` of a row to `out`, with `separator` between each two:
    // what GetCellText would give for each, read in one go (a save reads every cell).
    void AppendRowText(int row, const std::vector<int>& columns, std::string_view separator, std::string& out) const;
    // The same for a run of rows, each followed by `lineEnd`, read in one go (see the model).
    SuperListBoxModel::RowsRead AppendRowsText(int first, int count, const std::vector<int>& columns,
                                               std::string_view separator, std::string_view lineEnd, std::string& out,
                                               std::vector<SuperListBoxModel::RowTextPlace>* endingEmpty) const;
    void SetCellText(int row, int column, const std::string& text, bool noRedraw = false);
    void SelectRow(int row, bool selected);
    void DeleteSelectedRows();
    void Refresh();
    int RowHeight() const;
    void SetRowHeight(int height);
    int CurrentRow() const;
    // A row's identity, which stays with it while other rows come and go (0: no such row),
    // and the row that has it now (0: gone).
    RowId RowIdAt(int row) const;
    int RowWithId(RowId id) const;
    int FirstVisibleRow() const;
    // Scrolls so that `row` is the top row, or as near as the list's end allows.
    void ScrollToRow(int row);

    // --- UI thread ---
    // Column titles are drawn in the list's font, cells (and their editor) a pixel smaller:
    // still easy to read, and digits a pixel narrower, so that at 13 pixels the eleven of a
    // phone number fit a 90-pixel column, where at 14 they do not.
    int cellFontSize() const;
    // How wide a cell's text is drawn, in pixels.
    int cellTextWidth(const std::string& text);
    // A cell's visible rectangle in window coordinates; empty when it is not in view.
    Rect CellRect(int row, int column) const;
    bool editing() const { return editing_; }
    // The row and column of the edit in progress, 0 when none.
    int editingRow() const;
    int editingColumn() const { return editing_ ? editColumn_ : 0; }
    EditBox* editor() const { return editor_; }

    // Left press and release on the same row; the column under both, or 0 when the
    // release falls in another column.
    std::function<void(int row, int column)> onCellClick;
    // The same for the right button. A right press selects nothing.
    std::function<void(int row, int column)> onRightClick;
    // Asked before an edit is stored; returning false refuses it: the cell keeps its text
    // and the editor stays open with what was typed.
    std::function<bool(int row, int column, const std::string& text)> onEditEnding;

    // --- What the window calls ---
    void paint(Gdiplus::Graphics& g, const Rect& where) override;
    void mouseMove(Point p) override;
    void mouseLeave() override;
    void leftPress(Point p) override;
    void leftDoubleClick(Point p) override;
    void leftRelease(Point p, bool releasedOverThis) override;
    void rightPress(Point p) override;
    void rightRelease(Point p, bool releasedOverThis) override;
    bool wheel(int delta, Point p) override;
    void timer() override;

private:
    enum class Area { None, Header, Row, BelowRows, Thumb, TrackAbove, TrackBelow };
    struct Hit {
        Area area = Area::None;
        int row = 0;
        RowId id = 0;
        int column = 0;  // 0: no column under the point
    };
    struct ScrollBar {
        bool shown = false;
        Rect track;
        Rect thumb;
    };
    enum class Press { None, Row, Thumb, Track };

    Hit hitAt(Point local) const;
    ScrollBar scrollBarFor(const SuperListBoxModel::Layout& layout) const;
    Rect rowsArea(const SuperListBoxModel::Layout& layout) const;  // local coordinates
    int columnAt(int x, const std::vector<ListColumn>& columns) const;
    Rect rowRectLocal(int row) const;               // clipped to the rows area
    Rect cellRectLocal(int row, int column) const;  // clipped to the rows area
    void syncViewHeight();
    bool buttonLooksPressed(RowId id, int column) const;

    void invalidateHover() const;
    void scrollBy(int pixels);
    void pageTowardsMouse();

    void beginEdit(RowId id, int column);
    // Stores (or with store = false, drops) the edit. False when the owner refused it.
    bool endEdit(bool store);
    void closeEditor();
    void placeEditor();
    void editorLostFocus();

    // Painting draws into the window's frame buffer directly, texts with GDI: a frame shows
    // a hundred cells or more, and GDI+ text is far too slow for that.
    struct GdiFont {
        HFONT handle = nullptr;
        int lineHeight = 0;
        ~GdiFont();
    };
    static void drawCellText(Canvas& canvas, const std::string& cp936, const Rect& cell, const GdiFont& font,
                             COLORREF colour, Align across);
    void prepareFonts();
    const std::vector<std::uint32_t>& buttonFace(int width, int height, int state);
    void paintHeader(Canvas& canvas, const Rect& where, const SuperListBoxModel::Frame& frame);
    void paintRows(Canvas& canvas, const SuperListBoxModel::Frame& frame, const Rect& rows);
    void paintScrollBar(Gdiplus::Graphics& g, const Rect& where, const ScrollBar& bar);

    mutable SuperListBoxModel model_;

    // UI thread only.
    RowId hoverRow_ = 0;
    int hoverColumn_ = 0;
    bool hoverThumb_ = false;
    Point mouse_{-1, -1};
    Press press_ = Press::None;
    RowId pressRow_ = 0;
    int pressColumn_ = 0;
    bool pressIsDoubleClick_ = false;
    int dragStartY_ = 0;
    int dragStartScroll_ = 0;
    RowId rightPressRow_ = 0;
    int rightPressColumn_ = 0;
    int wheelRemainder_ = 0;

    GdiFont titleFont_;
    GdiFont cellFont_;
    GdiFont buttonFont_;
    struct FaceCache {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels[3];  // normal, hot, down
    } faces_;

    EditBox* editor_ = nullptr;
    bool editing_ = false;
    bool ending_ = false;          // the owner is being asked; nested requests wait for its answer
    bool refusedOnPress_ = false;  // a press's focus change was refused; the press asks no more
    RowId editRow_ = 0;
    int editColumn_ = 0;
};

}  // namespace skinkit
