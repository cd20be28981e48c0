#pragma once
// The rows of a super list box and their layout, shared between the UI thread that draws
// them and any thread that changes them (the record loader fills the list from its worker
// thread while the user works). Every member takes the model's lock for a moment and never
// calls out while holding it, so no caller ever waits on drawing or on a handler.
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skinkit/RowCells.h"

namespace skinkit {

enum class CellStyle { Plain = 0, Button = 2, EditBox = 6 };

struct ListColumn {
    std::string title;
    int width = 0;  // 0: never shown, takes no space; its cells still hold texts
    int cellStyle = 0;
    bool fixedWidth = true;
    int titleAlign = 1;  // 0 near, 1 centred, 2 far
    int cellAlign = 1;
};

// Rows are numbered from 1. Each row also carries an identity that never changes and is
// never reused, so the UI can hold on to "the row the mouse went down on" or "the row
// being edited" while other threads append, delete or empty the list.
using RowId = std::uint64_t;

class SuperListBoxModel {
public:
    explicit SuperListBoxModel(int rowHeight);

    // --- Columns ---
    // A position below 1 or past the last column appends.
    void insertColumn(int position, const ListColumn& column);
    std::vector<ListColumn> columns() const;

    // --- Rows ---
    // Appends one empty row and returns the new row count. Deferred rows join the layout
    // (the scroll range) at the next refresh().
    int appendRow(bool deferLayout);
    // Appends rows with their cells (column 1 first; missing cells are empty, cells past the
    // last column are dropped) and lays every row out as refresh() does. Returns the new row
    // count.
    int appendRows(const std::vector<std::vector<std::string>>& rows);
    // The same for `count` rows whose cells `fill` gives: it receives the row (0 for the
    // first of them) and `cellsPerRow` empty views to point at its texts, which need to last
    // only until `fill` returns. The texts are copied straight from the views.
    using RowFiller = std::function<void(int index, std::span<std::string_view> cells)>;
    int appendRows(int count, int cellsPerRow, const RowFiller& fill);
    int rowCount() const;
    // Rows that are laid out: the ones that are drawn and take the mouse.
    int laidOutRows() const;
    void refresh();
    // Empties the list, clears the selection and scrolls to the top; false when it was empty.
    bool deleteAllRows();
    // Row 0 gives the column's title; anything out of range gives "".
    std::string cellText(int row, int column) const;
    void appendRowText(int row, const std::vector<int>& columns, std::string_view separator, std::string& out) const;
    // The text of rows `first` to `first + count - 1` (those that exist) as appendRowText
    // gives it, each followed by `lineEnd`, read in one go. When `endingEmpty` is given, it
    // receives the rows whose cell in the last of `columns` is empty, with where their text
    // (without `lineEnd`) stands in `out`. Also gives the version of the rows that was read
    // (every change of a row's text or of the rows changes it) and how many rows there are.
    struct RowTextPlace {
        int row;
        size_t start;
        size_t length;
    };
    struct RowsRead {
        std::uint64_t version;
        int rowCount;
    };
    RowsRead appendRowsText(int first, int count, const std::vector<int>& columns, std::string_view separator,
                            std::string_view lineEnd, std::string& out,
                            std::vector<RowTextPlace>* endingEmpty = nullptr) const;
    // True when the change shows: a title, or a row that is laid out and in view. Rows or
    // columns out of range change nothing.
    bool setCellText(int row, int column, const std::string& text);
    bool setCellTextOf(RowId id, int column, const std::string& text);

    // Single selection: the selected row is the current row.
    bool selectRow(int row, bool selected);
    int currentRow() const;
    // Removes the selected row; false when none was selected.
    bool deleteSelectedRows();

    RowId idOf(int row) const;  // 0 when there is no such row
    int rowOf(RowId id) const;  // 0 when the row is gone

    // --- Layout and scrolling, in pixels of the rows area ---
    int rowHeight() const;
    // Keeps the first visible row at the top.
    void setRowHeight(int height);
    void setViewHeight(int height);
    int scrollTop() const;
    // Clamped to the laid-out rows; returns whether it moved.
    bool setScrollTop(int pixels);
    bool scrollBy(int pixels);
    bool scrollToRow(int row);
    int firstVisibleRow() const;  // 0 when nothing is shown

    // The numbers the mouse and the scroll bar work with, without copying any row.
    struct Layout {
        int rowHeight = 0;
        int laidOutRows = 0;
        int scrollTop = 0;
        int viewHeight = 0;
        int contentHeight = 0;
        int maxScroll() const { return contentHeight > viewHeight ? contentHeight - viewHeight : 0; }
    };
    Layout layout() const;

    // What one frame draws, copied under the lock so that drawing holds no lock.
    struct VisibleRow {
        int number = 0;
        RowId id = 0;
        int top = 0;  // relative to the top of the rows area
        std::vector<std::string> cells;
    };
    struct Frame {
        Layout layout;
        std::vector<ListColumn> columns;
        int selectedRow = 0;
        std::vector<VisibleRow> rows;
    };
    Frame frame() const;

private:
    struct Row {
        RowId id;
        RowCells cells;
    };

    // Gives the rows their identities and lays them out; the cells are made before the lock
    // is taken, so drawing never waits on that.
    int appendBuiltRows(std::vector<RowCells>&& rows);
    static void writeCell(RowCells& cells, int column, int columnCount, const std::string& text);

    void appendRowTextLocked(int row, const std::vector<int>& columns, std::string_view separator,
                             std::string& out) const;
    int maxScrollLocked() const;
    void clampScrollLocked();
    int indexOfLocked(RowId id) const;  // -1 when gone
    bool inViewLocked(int index) const;
    Layout layoutLocked() const;

    mutable std::mutex lock_;
    std::vector<ListColumn> columns_;
    std::vector<Row> rows_;
    RowId nextId_ = 1;
    std::uint64_t version_ = 0;
    int laidOut_ = 0;
    int selected_ = 0;
    int rowHeight_;
    int viewHeight_ = 0;
    int scrollTop_ = 0;
};

}  // namespace skinkit
