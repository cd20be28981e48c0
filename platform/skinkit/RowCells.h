#pragma once
// The texts of one list row's cells, kept in one block: the cells' end offsets first, then
// the texts back to back. A row costs one allocation however many cells it has and however
// long they are, which is what makes filling a list with hundreds of thousands of rows fast.
#include <cstdint>
#include <string>
#include <string_view>

namespace skinkit {

class RowCells {
public:
    RowCells() = default;
    // `count` empty cells.
    explicit RowCells(size_t count);
    // The texts of `count` cells, copied.
    RowCells(const std::string_view* cells, size_t count);
    RowCells(const RowCells&) = default;
    RowCells& operator=(const RowCells&) = default;
    // A moved-from row has no cells.
    RowCells(RowCells&& other) noexcept;
    RowCells& operator=(RowCells&& other) noexcept;

    size_t size() const { return count_; }
    // `index` must be below size().
    std::string_view operator[](size_t index) const;
    void set(size_t index, std::string_view text);
    // Cells added at the end are empty; cells past `count` are dropped.
    void resize(size_t count);
    // Puts an empty cell at `index` (at most size()), shifting the later cells up.
    void insertEmpty(size_t index);

private:
    using Offset = std::uint32_t;
    size_t textsStart() const { return count_ * sizeof(Offset); }
    size_t textsLength() const { return count_ == 0 ? 0 : endOf(count_ - 1); }
    // Where a cell's text ends and starts, counted from the start of the texts.
    size_t endOf(size_t index) const;
    size_t startOf(size_t index) const { return index == 0 ? 0 : endOf(index - 1); }
    void setEnd(size_t index, size_t end);

    std::string block_;
    std::uint32_t count_ = 0;
};

}  // namespace skinkit
