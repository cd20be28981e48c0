#include "mainwindow/RecordListAccounts.h"

#include "mainwindow/RecordColumns.h"
#include "platform/runtime/Texts.h"

namespace mainwindow {

int RecordListAccounts::AccountCount() const { return list_.GetRowCount(); }

void RecordListAccounts::RemoveAllAccounts() { list_.DeleteAllRows(); }

void RecordListAccounts::AppendAccounts(const std::vector<recordfile::AccountFields>& accounts, int firstNumber) {
    // The serial numbers are short enough to live inside their strings, so these cost no
    // allocation each; the list copies every cell straight from the views.
    std::vector<std::string> serials;
    serials.reserve(accounts.size());
    for (size_t i = 0; i < accounts.size(); ++i) serials.push_back(runtime::DecimalText(firstNumber + static_cast<long long>(i)));

    std::vector<std::string_view> cells(accounts.size() * kRecordColumnCount);
    const std::vector<int>& fieldColumns = FieldColumns();
    for (size_t a = 0; a < accounts.size(); ++a) {
        std::string_view* row = cells.data() + a * kRecordColumnCount;
        row[kSerialColumn - 1] = serials[a];
        for (size_t f = 0; f < accounts[a].size(); ++f) row[fieldColumns[f] - 1] = accounts[a][f];
        row[kLinkColumn - 1] = kLinkCellText;
    }
    list_.AppendRows(cells, kRecordColumnCount);
}

recordfile::AccountList::TextRead RecordListAccounts::AppendAccountsText(int first, int count,
                                                                         std::string_view separator,
                                                                         std::string_view lineEnd, std::string& out,
                                                                         std::vector<TextPlace>* endingEmpty) const {
    std::vector<skinkit::SuperListBoxModel::RowTextPlace> places;
    const skinkit::SuperListBoxModel::RowsRead read =
        list_.AppendRowsText(first, count, FieldColumns(), separator, lineEnd, out, endingEmpty ? &places : nullptr);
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
