#pragma once
// The record list's columns in one table: their titles, widths and cell styles, the field of
// an account each shows, and the entry form's box for that field.
#include <optional>
#include <string>
#include <vector>

#include "platform/skinkit/SuperListBox.h"
#include "platform/skinkit/SuperListBoxModel.h"
#include "recordfile/AccountList.h"

namespace mainwindow {

struct RecordColumn {
    const char* title;
    int width;  // 0: takes no space and is never shown; its cells still hold texts
    skinkit::CellStyle style;
    std::optional<recordfile::AccountField> field;  // the field of an account it shows
    const char* formBox;    // the entry form's box for that field
    const char* formLabel;  // the field as the form's label names it, without the colon
};

// The eleven columns, counted from 1 as the list counts them: the row's serial number, the
// nine fields of an account in the record file's order, and the button that opens the web
// address.
inline constexpr int kRecordColumnCount = 11;
inline constexpr int kSerialColumn = 1;
inline constexpr int kLinkColumn = 11;
inline constexpr char kLinkCellText[] = "打开网址";

const RecordColumn& RecordColumnAt(int column);

// The column that shows `field`, and the field a column shows (none for the serial number
// and the link).
int ColumnOf(recordfile::AccountField field);
std::optional<recordfile::AccountField> FieldOf(int column);

// The columns of the nine fields, in the record file's order.
const std::vector<int>& FieldColumns();

// A column's title; "" for a column that does not exist.
std::string ColumnTitle(int column);

// Gives an empty list these columns and the record list's row height.
void SetUpRecordListColumns(skinkit::SuperListBox& list);

}  // namespace mainwindow
