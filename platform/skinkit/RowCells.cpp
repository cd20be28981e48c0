/*
 * Keeps a row in one string: first count_ 32-bit end offsets, counted from the start of the texts,
 * then the texts. Cell i spans from endOf(i-1), or 0 for the first cell, up to endOf(i). For the
 * cells "ab", "" and "xyz" the ends are 2, 2, 5, followed by "abxyz".
 */
#include "platform/skinkit/RowCells.h"

#include <cstring>
#include <utility>

namespace skinkit {

// All ends are zero, so every cell is empty and no text bytes follow.
RowCells::RowCells(size_t count) : block_(count * sizeof(Offset), '\0'), count_(static_cast<std::uint32_t>(count)) {}

RowCells::RowCells(const std::string_view* cells, size_t count) : count_(static_cast<std::uint32_t>(count)) {
    size_t length = 0;
    for (size_t i = 0; i < count; ++i) length += cells[i].size();
    // Reserved up front, so the appends below never reallocate.
    block_.reserve(textsStart() + length);
    Offset end = 0;
    for (size_t i = 0; i < count; ++i) {
        end += static_cast<Offset>(cells[i].size());
        // Ends go in as raw bytes. endOf and setEnd copy them with memcpy, because they need not
        // be aligned inside the string.
        block_.append(reinterpret_cast<const char*>(&end), sizeof end);
    }
    for (size_t i = 0; i < count; ++i) block_.append(cells[i]);
}

RowCells::RowCells(RowCells&& other) noexcept
    : block_(std::exchange(other.block_, std::string())), count_(std::exchange(other.count_, 0)) {}

RowCells& RowCells::operator=(RowCells&& other) noexcept {
    if (this != &other) {
        block_ = std::exchange(other.block_, std::string());
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

std::string_view RowCells::operator[](size_t index) const {
    const size_t start = startOf(index);
    return std::string_view(block_).substr(textsStart() + start, endOf(index) - start);
}

void RowCells::set(size_t index, std::string_view text) {
    const size_t start = startOf(index);
    const size_t oldLength = endOf(index) - start;
    block_.replace(textsStart() + start, oldLength, text);
    // Every end from index on moves by the change in length. For ends 2, 5, set(0, "a") gives 1,
    // 4.
    for (size_t i = index; i < count_; ++i) setEnd(i, endOf(i) - oldLength + text.size());
}

void RowCells::resize(size_t count) {
    if (count < count_) {
        // The tail texts are cut before the offsets are erased. Both steps use the old count_,
        // which changes only at the end.
        const size_t keptTexts = count == 0 ? 0 : endOf(count - 1);
        block_.resize(textsStart() + keptTexts);
        block_.erase(count * sizeof(Offset), (count_ - count) * sizeof(Offset));
    } else if (count > count_) {
        // New cells end where the texts end, so they are empty. They go in at the old textsStart,
        // before the texts.
        const Offset end = static_cast<Offset>(textsLength());
        std::string ends;
        for (size_t i = count_; i < count; ++i) ends.append(reinterpret_cast<const char*>(&end), sizeof end);
        block_.insert(textsStart(), ends);
    }
    count_ = static_cast<std::uint32_t>(count);
}

void RowCells::insertEmpty(size_t index) {
    // The new cell ends where cell index starts, so it is empty. Later ends stay valid because
    // they are relative to the texts.
    const Offset end = static_cast<Offset>(startOf(index));
    block_.insert(index * sizeof(Offset), reinterpret_cast<const char*>(&end), sizeof end);
    ++count_;
}

size_t RowCells::endOf(size_t index) const {
    Offset end;
    std::memcpy(&end, block_.data() + index * sizeof(Offset), sizeof end);
    return end;
}

void RowCells::setEnd(size_t index, size_t end) {
    const Offset value = static_cast<Offset>(end);
    std::memcpy(block_.data() + index * sizeof(Offset), &value, sizeof value);
}

}  // namespace skinkit
