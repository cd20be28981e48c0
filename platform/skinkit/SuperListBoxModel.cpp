/*
 * Keeps a list box's columns, rows, selection and scroll position behind one mutex. Each public
 * member takes the lock for its whole body; members ending in Locked expect the caller to hold it
 * and never take it themselves. Rows carry identities that only grow, and every change to the rows
 * or their texts raises version_. laidOut_ counts the leading rows that are drawn and scrolled
 * over, and scrollTop_ is kept within 0 and the laid-out content's maximum scroll. frame() copies
 * the rows in view, so painting can run with the lock released.
 */
#include "platform/skinkit/SuperListBoxModel.h"

#include <algorithm>
#include <cstdint>

namespace skinkit {

using Guard = std::lock_guard<std::mutex>;

// A height of at least 1 keeps the divisions by rowHeight_ in the scrolling members from dividing
// by zero.
SuperListBoxModel::SuperListBoxModel(int rowHeight) : rowHeight_(std::max(1, rowHeight)) {}

void SuperListBoxModel::insertColumn(int position, const ListColumn& column) {
    Guard guard(lock_);
    int count = static_cast<int>(columns_.size());
    // With 3 columns, position 0 or 4 gives index 3 (an append) and position 2 gives index 1.
    int index = position < 1 || position > count ? count : position - 1;
    columns_.insert(columns_.begin() + index, column);
    ++version_;
    // Rows keep one text per column; a column put in front of others shifts their texts.
    for (Row& row : rows_)
        if (static_cast<int>(row.cells.size()) > index) row.cells.insertEmpty(static_cast<size_t>(index));
}

std::vector<ListColumn> SuperListBoxModel::columns() const {
    Guard guard(lock_);
    return columns_;
}

int SuperListBoxModel::appendRow(bool deferLayout) {
    Guard guard(lock_);
    // The new row gets the next identity and one empty cell for each column that exists now.
    rows_.push_back(Row{nextId_++, RowCells(columns_.size())});
    ++version_;
    // A deferred row leaves laidOut_ alone, so it is neither drawn nor scrolled to until a
    // refresh. Laying rows out only grows the scroll range, so no clamp is needed.
    if (!deferLayout) laidOut_ = static_cast<int>(rows_.size());
    return static_cast<int>(rows_.size());
}

int SuperListBoxModel::appendRows(const std::vector<std::vector<std::string>>& rows) {
    std::vector<RowCells> built;
    built.reserve(rows.size());
    std::vector<std::string_view> views;
    for (const std::vector<std::string>& cells : rows) {
        // The views are reused for each row and point at the caller's strings; the row's cells are
        // built from them here, before the lock is taken.
        views.assign(cells.begin(), cells.end());
        built.emplace_back(views.data(), views.size());
    }
    return appendBuiltRows(std::move(built));
}

int SuperListBoxModel::appendRows(int count, int cellsPerRow, const RowFiller& fill) {
    std::vector<RowCells> built;
    // A negative count or cellsPerRow is treated as zero.
    built.reserve(static_cast<size_t>(std::max(0, count)));
    std::vector<std::string_view> cells(static_cast<size_t>(std::max(0, cellsPerRow)));
    for (int index = 0; index < count; ++index) {
        // The views are cleared before each call, so a cell the filler leaves unset is empty
        // rather than the previous row's text.
        std::fill(cells.begin(), cells.end(), std::string_view());
        fill(index, cells);
        built.emplace_back(cells.data(), cells.size());
    }
    return appendBuiltRows(std::move(built));
}

int SuperListBoxModel::appendBuiltRows(std::vector<RowCells>&& rows) {
    Guard guard(lock_);
    for (RowCells& cells : rows) {
        // A row is made to fit the columns: with 3 columns, a row of 5 texts keeps the first 3 and
        // a row of 1 gets two empty cells.
        if (cells.size() != columns_.size()) cells.resize(columns_.size());
        rows_.push_back(Row{nextId_++, std::move(cells)});
    }
    ++version_;
    // This also lays out any rows that appendRow added earlier with deferLayout.
    laidOut_ = static_cast<int>(rows_.size());
    clampScrollLocked();
    return static_cast<int>(rows_.size());
}

int SuperListBoxModel::rowCount() const {
    Guard guard(lock_);
    return static_cast<int>(rows_.size());
}

int SuperListBoxModel::laidOutRows() const {
    Guard guard(lock_);
    return laidOut_;
}

void SuperListBoxModel::refresh() {
    Guard guard(lock_);
    laidOut_ = static_cast<int>(rows_.size());
    clampScrollLocked();
}

bool SuperListBoxModel::deleteAllRows() {
    // The rows are swapped out, so that a large list gives its memory back, and freed once
    // the lock is let go: freeing 300,000 rows takes long enough to hold a paint back.
    std::vector<Row> removed;
    {
        Guard guard(lock_);
        // An empty list changes nothing, so the caller has nothing to repaint.
        if (rows_.empty()) return false;
        // The swap leaves rows_ with no capacity. The old rows die with removed when the function
        // returns, after the guard has released the lock.
        removed.swap(rows_);
        ++version_;
        // nextId_ is not reset, so an identity kept for a removed row finds nothing from now on.
        laidOut_ = 0;
        selected_ = 0;
        scrollTop_ = 0;
    }
    return true;
}

std::string SuperListBoxModel::cellText(int row, int column) const {
    Guard guard(lock_);
    // The column is checked first, so a bad column gives "" even for row 0.
    if (column < 1 || column > static_cast<int>(columns_.size())) return {};
    if (row == 0) return columns_[column - 1].title;
    if (row < 0 || row > static_cast<int>(rows_.size())) return {};
    const auto& cells = rows_[row - 1].cells;
    // A row made before a column was appended has fewer cells than there are columns; the missing
    // cell reads as empty.
    return column <= static_cast<int>(cells.size()) ? std::string(cells[column - 1]) : std::string();
}

void SuperListBoxModel::appendRowTextLocked(int row, const std::vector<int>& columns, std::string_view separator,
                                            std::string& out) const {
    // A row that does not exist still gives the separators: columns {1, 3} with "," append just
    // ",".
    const RowCells* cells =
        row >= 1 && row <= static_cast<int>(rows_.size()) ? &rows_[row - 1].cells : nullptr;
    for (size_t j = 0; j < columns.size(); ++j) {
        const int column = columns[j];
        if (cells && column >= 1 && column <= static_cast<int>(cells->size())) out += (*cells)[column - 1];
        if (j + 1 < columns.size()) out += separator;
    }
}

void SuperListBoxModel::appendRowText(int row, const std::vector<int>& columns, std::string_view separator,
                                      std::string& out) const {
    Guard guard(lock_);
    appendRowTextLocked(row, columns, separator, out);
}

SuperListBoxModel::RowsRead SuperListBoxModel::appendRowsText(int first, int count, const std::vector<int>& columns,
                                                              std::string_view separator, std::string_view lineEnd,
                                                              std::string& out,
                                                              std::vector<RowTextPlace>* endingEmpty) const {
    Guard guard(lock_);
    // Computed in long long so that first + count - 1 cannot overflow. With first 5, count 10 and
    // 8 rows, last is 8; with count 0, last is first - 1 and nothing is read.
    const int last = static_cast<int>(std::min<long long>(static_cast<long long>(rows_.size()),
                                                           static_cast<long long>(first) + count - 1));
    for (int row = std::max(first, 1); row <= last; ++row) {
        const size_t start = out.size();
        appendRowTextLocked(row, columns, separator, out);
        if (endingEmpty && !columns.empty()) {
            const auto& cells = rows_[row - 1].cells;
            const int lastColumn = columns.back();
            // The recorded place covers the row's text and separators but not lineEnd, which is
            // appended after it.
            if (lastColumn < 1 || lastColumn > static_cast<int>(cells.size()) || cells[lastColumn - 1].empty())
                endingEmpty->push_back({row, start, out.size() - start});
        }
        out += lineEnd;
    }
    // The version and the count are taken under the same lock as the text, so a caller reading in
    // batches can compare versions to find out whether the rows changed between batches.
    return {version_, static_cast<int>(rows_.size())};
}

bool SuperListBoxModel::setCellText(int row, int column, const std::string& text) {
    Guard guard(lock_);
    if (column < 1 || column > static_cast<int>(columns_.size())) return false;
    if (row == 0) {
        // A title change does not raise version_, and it reports true because titles are always in
        // view.
        columns_[column - 1].title = text;
        return true;
    }
    if (row < 0 || row > static_cast<int>(rows_.size())) return false;
    writeCell(rows_[row - 1].cells, column, static_cast<int>(columns_.size()), text);
    ++version_;
    return inViewLocked(row - 1);
}

bool SuperListBoxModel::inViewLocked(int index) const {
    // With rowHeight 20, scrollTop 45 and viewHeight 100, the indices 2 to 7 count as in view; row
    // 7 starts at 140 and is cut off at 145.
    return index < laidOut_ && index >= scrollTop_ / rowHeight_ && index <= (scrollTop_ + viewHeight_) / rowHeight_;
}

bool SuperListBoxModel::setCellTextOf(RowId id, int column, const std::string& text) {
    Guard guard(lock_);
    int index = indexOfLocked(id);
    if (index < 0 || column < 1 || column > static_cast<int>(columns_.size())) return false;
    writeCell(rows_[index].cells, column, static_cast<int>(columns_.size()), text);
    ++version_;
    // Unlike setCellText, this reports true whether or not the row is in view.
    return true;
}

void SuperListBoxModel::writeCell(RowCells& cells, int column, int columnCount, const std::string& text) {
    // A short row grows to the full column count, not just up to the written column.
    if (static_cast<int>(cells.size()) < column) cells.resize(static_cast<size_t>(columnCount));
    cells.set(static_cast<size_t>(column - 1), text);
}

bool SuperListBoxModel::selectRow(int row, bool selected) {
    Guard guard(lock_);
    if (row < 1 || row > static_cast<int>(rows_.size())) return false;
    if (selected) {
        // Re-selecting the selected row, or unselecting a row that is not selected, returns false
        // so the caller does not repaint. Selecting another row replaces the selection.
        if (selected_ == row) return false;
        selected_ = row;
        return true;
    }
    if (selected_ != row) return false;
    selected_ = 0;
    return true;
}

int SuperListBoxModel::currentRow() const {
    Guard guard(lock_);
    return selected_;
}

bool SuperListBoxModel::deleteSelectedRows() {
    Guard guard(lock_);
    if (selected_ < 1 || selected_ > static_cast<int>(rows_.size())) return false;
    // The other rows keep their identities, so rows held by identity are found again under their
    // new numbers.
    rows_.erase(rows_.begin() + (selected_ - 1));
    ++version_;
    // With 10 rows and 8 laid out, deleting row 3 leaves 7 laid out, while deleting the deferred
    // row 9 leaves 8.
    if (selected_ <= laidOut_) --laidOut_;
    laidOut_ = std::min(laidOut_, static_cast<int>(rows_.size()));
    selected_ = 0;
    clampScrollLocked();
    return true;
}

RowId SuperListBoxModel::idOf(int row) const {
    Guard guard(lock_);
    if (row < 1 || row > static_cast<int>(rows_.size())) return 0;
    return rows_[row - 1].id;
}

int SuperListBoxModel::rowOf(RowId id) const {
    Guard guard(lock_);
    // A row that is gone gives -1 + 1, which is 0.
    return indexOfLocked(id) + 1;
}

int SuperListBoxModel::indexOfLocked(RowId id) const {
    // Identities grow with every append and rows never change order, so they are sorted.
    auto found = std::lower_bound(rows_.begin(), rows_.end(), id, [](const Row& r, RowId v) { return r.id < v; });
    if (found == rows_.end() || found->id != id) return -1;
    return static_cast<int>(found - rows_.begin());
}

int SuperListBoxModel::rowHeight() const {
    Guard guard(lock_);
    return rowHeight_;
}

void SuperListBoxModel::setRowHeight(int height) {
    Guard guard(lock_);
    height = std::max(1, height);
    // The first visible row stays at the top: with scrollTop 130 and rowHeight 20 it is index 6,
    // so a new height of 30 gives scrollTop 180.
    int first = scrollTop_ / rowHeight_;
    rowHeight_ = height;
    // A change of height also lays out every deferred row.
    laidOut_ = static_cast<int>(rows_.size());
    scrollTop_ = first * rowHeight_;
    clampScrollLocked();
}

void SuperListBoxModel::setViewHeight(int height) {
    Guard guard(lock_);
    if (viewHeight_ == height) return;
    viewHeight_ = std::max(0, height);
    clampScrollLocked();
}

int SuperListBoxModel::scrollTop() const {
    Guard guard(lock_);
    return scrollTop_;
}

bool SuperListBoxModel::setScrollTop(int pixels) {
    Guard guard(lock_);
    int before = scrollTop_;
    scrollTop_ = pixels;
    clampScrollLocked();
    return scrollTop_ != before;
}

bool SuperListBoxModel::scrollBy(int pixels) {
    Guard guard(lock_);
    int before = scrollTop_;
    scrollTop_ += pixels;
    clampScrollLocked();
    return scrollTop_ != before;
}

bool SuperListBoxModel::scrollToRow(int row) {
    Guard guard(lock_);
    int before = scrollTop_;
    // A row below 1 counts as row 1. With rowHeight 20, 50 rows and a view of 200, maxScroll is
    // 800, so row 45 (top 880) scrolls only to 800.
    long long top = static_cast<long long>(std::max(1, row) - 1) * rowHeight_;
    scrollTop_ = static_cast<int>(std::min<long long>(top, maxScrollLocked()));
    clampScrollLocked();
    return scrollTop_ != before;
}

int SuperListBoxModel::firstVisibleRow() const {
    Guard guard(lock_);
    // Returns 0 when no row is laid out.
    return laidOut_ == 0 ? 0 : scrollTop_ / rowHeight_ + 1;
}

SuperListBoxModel::Layout SuperListBoxModel::layout() const {
    Guard guard(lock_);
    return layoutLocked();
}

int SuperListBoxModel::maxScrollLocked() const {
    return layoutLocked().maxScroll();
}

void SuperListBoxModel::clampScrollLocked() { scrollTop_ = std::clamp(scrollTop_, 0, maxScrollLocked()); }

SuperListBoxModel::Layout SuperListBoxModel::layoutLocked() const {
    Layout l;
    l.rowHeight = rowHeight_;
    l.laidOutRows = laidOut_;
    l.scrollTop = scrollTop_;
    l.viewHeight = viewHeight_;
    // The product is taken in long long and capped at INT32_MAX, so a very long list cannot
    // overflow contentHeight.
    l.contentHeight = static_cast<int>(std::min<long long>(static_cast<long long>(laidOut_) * rowHeight_, INT32_MAX));
    return l;
}

SuperListBoxModel::Frame SuperListBoxModel::frame() const {
    Guard guard(lock_);
    Frame f;
    f.layout = layoutLocked();
    f.columns = columns_;
    f.selectedRow = selected_;
    int first = scrollTop_ / rowHeight_;
    // The bound rounds up so that a row cut off at the bottom is still copied. With scrollTop 45,
    // viewHeight 100 and rowHeight 20, first is 2 and last is 8, giving indices 2 to 7.
    int last = std::min(laidOut_, (scrollTop_ + viewHeight_ + rowHeight_ - 1) / rowHeight_);
    f.rows.reserve(last > first ? last - first : 0);
    for (int index = first; index < last; ++index) {
        const Row& row = rows_[index];
        // A row cut off at the top gets a negative top: index 2 in that example sits at 40 - 45 =
        // -5.
        VisibleRow& visible = f.rows.emplace_back(VisibleRow{index + 1, row.id, index * rowHeight_ - scrollTop_, {}});
        visible.cells.reserve(row.cells.size());
        // The cells are copied into strings so that drawing can read them after the lock is
        // released.
        for (size_t i = 0; i < row.cells.size(); ++i) visible.cells.emplace_back(row.cells[i]);
    }
    return f;
}

}  // namespace skinkit
