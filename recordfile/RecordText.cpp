/*
 * Cuts record text into lines and fields and joins rows back into it, with a scan that matches a
 * separator or CR LF only where a character starts: a lead byte with a byte after it is stepped
 * over as a pair. Cut serves SplitRecordLines and SplitFields, and AccountFieldsOfLine folds any
 * fields past the ninth into the ninth. NextAccountLine makes the same line and field cut in one
 * pass, as views into the text. FieldReadsBackWhole runs that scan over one field to tell whether
 * joining and cutting it again would give it back unchanged.
 */
#include "recordfile/RecordText.h"

#include "platform/runtime/Texts.h"

namespace recordfile {

namespace {

// When fewer than what.size() bytes remain after pos, compare uses the shorter remainder, which
// cannot equal `what`, so a separator cut short by the end of the text is never found.
bool StartsAt(std::string_view text, size_t pos, std::string_view what) {
    return text.compare(pos, what.size(), what) == 0;
}

// The width of the character at `pos`: 2 for a lead byte with a byte after it, else 1.
size_t CharacterWidth(std::string_view text, size_t pos) {
    // A lead byte that is the very last byte counts as width 1, so the scan never steps past the
    // end of the text.
    return runtime::IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// Cuts `text` at every `cut` found by the double-byte aware scan. The piece after the last
// cut is kept only when `keepEmptyTail` or it is not empty.
std::vector<std::string> Cut(std::string_view text, std::string_view cut, bool keepEmptyTail) {
    std::vector<std::string> pieces;
    size_t start = 0;
    size_t pos = 0;
    // Example: Cut("a----b", "----", true) finds the cut at 1 and keeps "a", moves pos and start
    // to 5, then steps over "b"; the tail adds "b", giving {"a", "b"}.
    while (pos < text.size()) {
        if (StartsAt(text, pos, cut)) {
            pieces.emplace_back(text.substr(start, pos - start));
            pos += cut.size();
            start = pos;
        } else {
            pos += CharacterWidth(text, pos);
        }
    }
    // Empty text gives {} when the empty tail is dropped and {""} when it is kept; so "x\r\n"
    // gives the lines {"x"}, while "x----" gives the fields {"x", ""}.
    if (keepEmptyTail || start < text.size()) pieces.emplace_back(text.substr(start));
    return pieces;
}

}  // namespace

// The reserve counts one separator per field, which is one more than gets written, so the size is
// an upper bound and the text grows without reallocating.
std::string JoinRecordText(const std::vector<std::vector<std::string>>& rows, std::string_view separator) {
    size_t size = 0;
    for (const auto& row : rows) {
        for (const auto& field : row) size += field.size() + separator.size();
        size += LineEnd.size();
    }
    std::string text;
    text.reserve(size);
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) text += separator;
            text += row[i];
        }
        text += LineEnd;
    }
    return text;
}

bool HoldsAccounts(std::string_view recordText) { return recordText.find(FieldSeparator) != std::string_view::npos; }

std::vector<std::string> SplitRecordLines(std::string_view recordText) { return Cut(recordText, LineEnd, false); }

std::vector<std::string> SplitFields(std::string_view line, std::string_view separator) {
    // Without this, an empty cut would match at every position without moving pos, and the loop in
    // Cut would never end.
    if (separator.empty()) return {std::string(line)};
    return Cut(line, separator, true);
}

std::array<std::string, AccountFieldCount> AccountFieldsOfLine(std::string_view line) {
    std::vector<std::string> fields = SplitFields(line, FieldSeparator);
    std::array<std::string, AccountFieldCount> account;
    // Example: a line of ten fields a to j puts a to h in slots 0 to 7 and "i----j" in slot 8.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i < AccountFieldCount) {
            account[i] = std::move(fields[i]);
        } else {
            account[AccountFieldCount - 1] += FieldSeparator;
            account[AccountFieldCount - 1] += fields[i];
        }
    }
    return account;
}

bool NextAccountLine(std::string_view recordText, size_t& pos, AccountLine& out) {
    const size_t size = recordText.size();
    if (pos >= size) return false;
    const char* text = recordText.data();
    const size_t lineStart = pos;
    size_t fieldStart = pos;
    size_t field = 0;
    size_t lineEnd = size;
    // Cleared first, so that the fields after the last one found stay empty views, as they do for
    // a short line.
    out.fields = {};
    while (pos < size) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == '\r' && pos + 1 < size && text[pos + 1] == '\n') {
            lineEnd = pos;
            pos += 2;
            break;
        }
        // Only a whole "----" that fits in the text counts; once eight have been cut, later ones
        // are stepped over and stay inside the ninth field's view.
        if (c == '-' && pos + 3 < size && text[pos + 1] == '-' && text[pos + 2] == '-' && text[pos + 3] == '-') {
            // Separators after the eighth stay in the ninth field.
            if (field + 1 < AccountFieldCount) {
                out.fields[field++] = recordText.substr(fieldStart, pos - fieldStart);
                fieldStart = pos + FieldSeparator.size();
            }
            pos += FieldSeparator.size();
            continue;
        }
        pos += runtime::IsLeadByte(c) && pos + 1 < size ? 2 : 1;
    }
    // Without a CR LF, lineEnd stays at the end of the text, so an unended last line runs to it; a
    // CR with no LF after it stays in the line.
    out.line = recordText.substr(lineStart, lineEnd - lineStart);
    out.fields[field] = recordText.substr(fieldStart, lineEnd - fieldStart);
    return true;
}

bool FieldReadsBackWhole(std::string_view field, bool isLastField) {
    if (field.find_first_of("\r\n") != std::string_view::npos) return false;
    size_t pos = 0;
    size_t lastWidth = 0;
    while (pos < field.size()) {
        if (StartsAt(field, pos, FieldSeparator)) return false;
        lastWidth = CharacterWidth(field, pos);
        pos += lastWidth;
    }
    if (field.empty()) return true;
    unsigned char last = static_cast<unsigned char>(field.back());
    // Width 1 on a lead byte means it is the final byte alone; on reading, it would take the first
    // byte of the separator or CR LF after it as its second byte.
    if (lastWidth == 1 && runtime::IsLeadByte(last)) return false;
    // Example: "ab-" followed by "----c" is written "ab-----c", where the scan finds the separator
    // at index 2 and reads back "ab" and "-c".
    if (lastWidth == 1 && last == '-' && !isLastField) return false;
    return true;
}

}  // namespace recordfile
