#pragma once
// Joining accounts into the record text and cutting it back into accounts.
// The layout is described in RecordCodec.h.
//
// Cutting is double-byte aware: a separator or a line end is never found starting on the
// second byte of a double-byte character. Wherever no separator starts at a byte of 0x80 or
// more, the scan steps over that byte and the next one together.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace recordfile {

inline constexpr std::string_view FieldSeparator = "----";
inline constexpr std::string_view LineEnd = "\r\n";
inline constexpr size_t AccountFieldCount = 9;

// The fields of each row joined with `separator`, every line ended by CR LF (the last one
// too). No rows give the empty text.
std::string JoinRecordText(const std::vector<std::vector<std::string>>& rows, std::string_view separator);

// True when the record text holds accounts at all: the field separator occurs in it,
// found byte by byte from the start (not double-byte aware, as the loader's gate is).
bool HoldsAccounts(std::string_view recordText);

// The lines of a record text, cut at CR LF. Every piece before a CR LF is a line, an empty
// one too; the piece after the last CR LF is a line only when it is not empty.
std::vector<std::string> SplitRecordLines(std::string_view recordText);

// The fields of a line, cut at each earliest `separator` from the scan position. k separators
// give k + 1 fields; empty fields count wherever they stand. An empty separator cuts nothing.
std::vector<std::string> SplitFields(std::string_view line, std::string_view separator);

// The nine fields of an account from one line. Missing fields are empty; fields beyond the
// ninth stay in the ninth, joined by the separator, so that saving the account again writes
// the same bytes as the line held.
std::array<std::string, AccountFieldCount> AccountFieldsOfLine(std::string_view line);

// One line of a record text and its nine fields as AccountFieldsOfLine gives them, as views
// into the record text.
struct AccountLine {
    std::string_view line;
    std::array<std::string_view, AccountFieldCount> fields;
};

// Cuts the line that starts at `pos` in `recordText` as SplitRecordLines does, and its
// fields as AccountFieldsOfLine does, in one pass and without copying anything. Moves `pos`
// past the line and its CR LF. False when no line is left.
bool NextAccountLine(std::string_view recordText, size_t& pos, AccountLine& out);

// Whether a field written to the record file reads back as exactly the same field. It does
// not when it holds the separator (double-byte aware) or any CR or LF byte, when it ends with
// the first byte of a double-byte character (that byte would take the next one with it), or,
// unless it is the last field of the line, when it ends with "-" (the separator after it would
// be found one byte early).
bool FieldReadsBackWhole(std::string_view field, bool isLastField);

}  // namespace recordfile
