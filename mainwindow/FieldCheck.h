#pragma once
#include <string>

namespace mainwindow {

// True when a text in the record list's `column` (one that shows a field of an account) is
// read back whole from the record file: it holds no "----" and no line break, and, unless it
// is the web address (the last field of a line), does not end with "-".
bool FieldReadsBack(int column, const std::string& text);

// The tip's detail line that names the field whose text was refused.
std::string FieldRefusalDetail(const std::string& fieldName);

}  // namespace mainwindow
