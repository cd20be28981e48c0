/*
 * Holds the record list's column table and answers lookups on it by 1-based column number or by
 * field. A column number indexes kColumns at column − 1. ColumnOf scans the table in order, and
 * FieldColumns builds the field-order column list once, on its first call. SetUpRecordListColumns
 * creates the list's columns from this same table, so the table's order is the list's order.
 */
#include "mainwindow/RecordColumns.h"

namespace mainwindow {

namespace {

using Field = recordfile::AccountField;
using Style = skinkit::CellStyle;

// 防沉迷身份证, 防沉迷姓名 and 网址 take no space and are never shown in the list.
constexpr RecordColumn kColumns[kRecordColumnCount] = {
    {"序号", 40, Style::Plain, std::nullopt, nullptr, nullptr},
    {"账号类别", 80, Style::EditBox, Field::Category, "编辑框_帐号类别", "帐号类别"},
    {"账号", 100, Style::EditBox, Field::Account, "编辑框_帐号", "帐号"},
    {"密码", 120, Style::EditBox, Field::Password, "编辑框_密码", "密码"},
    {"绑定手机号", 90, Style::EditBox, Field::Phone, "编辑框_手机号", "手机号"},
    {"绑定邮箱", 120, Style::EditBox, Field::Email, "编辑框_邮箱", "邮箱"},
    {"防沉迷身份证", 0, Style::EditBox, Field::IdNumber, "编辑框_身份证", "身份证"},
    {"防沉迷姓名", 0, Style::EditBox, Field::Name, "编辑框_姓名", "姓名"},
    {"备注", 130, Style::EditBox, Field::Note, "编辑框_帐号备注", "帐号备注"},
    {"网址", 0, Style::EditBox, Field::WebAddress, "编辑框_网址", "网址"},
    {"", 60, Style::Button, std::nullopt, nullptr, nullptr},
};

constexpr bool ValidColumn(int column) { return column >= 1 && column <= kRecordColumnCount; }

}  // namespace

// Does no range check: column must be 1 to 11, unlike FieldOf and ColumnTitle, which guard with
// ValidColumn.
const RecordColumn& RecordColumnAt(int column) { return kColumns[column - 1]; }

int ColumnOf(recordfile::AccountField field) {
    for (int column = 1; column <= kRecordColumnCount; ++column)
        if (kColumns[column - 1].field == field) return column;
    // 0 means no column shows the field; it is never a valid column number.
    return 0;
}

std::optional<recordfile::AccountField> FieldOf(int column) {
    // Gives nullopt for an out-of-range column as well as for the serial and link columns.
    return ValidColumn(column) ? kColumns[column - 1].field : std::nullopt;
}

const std::vector<int>& FieldColumns() {
    // A function-local static, so the list is built once, on the first call, and every caller then
    // shares it.
    static const std::vector<int> columns = [] {
        std::vector<int> result;
        for (size_t f = 0; f < recordfile::AccountFieldCount; ++f)
            result.push_back(ColumnOf(static_cast<recordfile::AccountField>(f)));
        return result;
    }();
    return columns;
}

std::string ColumnTitle(int column) { return ValidColumn(column) ? kColumns[column - 1].title : ""; }

void SetUpRecordListColumns(skinkit::SuperListBox& list) {
    for (int c = 1; c <= kRecordColumnCount; ++c) {
        const RecordColumn& column = RecordColumnAt(c);
        // Each column is inserted at its own number, so the list's columns line up one to one with
        // the table.
        list.InsertColumn(c, column.width, column.title, static_cast<int>(column.style), true, 1, 1);
    }
    list.SetRowHeight(30);
    list.Refresh();
}

}  // namespace mainwindow
