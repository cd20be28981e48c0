/*
 * Presents the record list to the record file as its account list. Each method reads or writes
 * list rows directly, and FieldColumns gives the column of each account field. The serial and link
 * cells are written only when rows are appended, and are never read back.
 */
#include "mainwindow/RecordListAccounts.h"

#include "mainwindow/RecordColumns.h"
#include "platform/runtime/Texts.h"

namespace mainwindow {

int RecordListAccounts::AccountCount() const { return list_.GetRowCount(); }

void RecordListAccounts::RemoveAllAccounts() { list_.DeleteAllRows(); }

void RecordListAccounts::AppendAccounts(const std::vector<recordfile::AccountFields>& accounts, int firstNumber) {
    const std::vector<int>& fieldColumns = FieldColumns();
    std::string serial;
    list_.AppendRows(static_cast<int>(accounts.size()), kRecordColumnCount,
                     [&](int index, std::span<std::string_view> cells) {
                         // The view put into the cell points at `serial`, so it lives outside the
                         // callback, and each row's call overwrites it. For example, firstNumber 5
                         // at index 2 gives "7". The long long sum keeps the addition from
                         // overflowing int.
                         serial = runtime::DecimalText(firstNumber + static_cast<long long>(index));
                         // Cells are counted from zero, while the column constants count from one,
                         // hence the minus one on every column.
                         cells[kSerialColumn - 1] = serial;
                         const recordfile::AccountFields& fields = accounts[static_cast<size_t>(index)];
                         for (size_t f = 0; f < fields.size(); ++f) cells[fieldColumns[f] - 1] = fields[f];
                         cells[kLinkColumn - 1] = kLinkCellText;
                     });
}

recordfile::AccountList::TextRead RecordListAccounts::AppendAccountsText(int first, int count,
                                                                         std::string_view separator,
                                                                         std::string_view lineEnd, std::string& out,
                                                                         std::vector<TextPlace>* endingEmpty) const {
    std::vector<skinkit::SuperListBoxModel::RowTextPlace> places;
    const skinkit::SuperListBoxModel::RowsRead read =
        list_.AppendRowsText(first, count, FieldColumns(), separator, lineEnd, out, endingEmpty ? &places : nullptr);
    // Places are gathered only when the caller asks for them, and are then copied into the record
    // file's own TextPlace form.
    if (endingEmpty)
        for (const auto& place : places) endingEmpty->push_back({place.row, place.start, place.length});
    return {read.version, read.rowCount};
}

recordfile::Account RecordListAccounts::AccountAt(int number) const {
    recordfile::Account account;
    for (size_t f = 0; f < account.size(); ++f) account[f] = list_.GetCellText(number, FieldColumns()[f]);
    return account;
}

}  // namespace mainwindow
