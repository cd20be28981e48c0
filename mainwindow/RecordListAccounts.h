#pragma once
// The record list as the record file sees it: one account a row, its fields in the columns
// RecordColumns.h names. The serial number and the link cell of a row are the list's own.
#include "platform/skinkit/SuperListBox.h"
#include "recordfile/AccountList.h"

namespace mainwindow {

class RecordListAccounts : public recordfile::AccountList {
public:
    explicit RecordListAccounts(skinkit::SuperListBox& list) : list_(list) {}

    int AccountCount() const override;
    void RemoveAllAccounts() override;
    // The rows' serial numbers count on from `firstNumber`.
    void AppendAccounts(const std::vector<recordfile::AccountFields>& accounts, int firstNumber) override;
    TextRead AppendAccountsText(int first, int count, std::string_view separator, std::string_view lineEnd,
                                std::string& out, std::vector<TextPlace>* endingEmpty) const override;
    recordfile::Account AccountAt(int number) const override;

private:
    skinkit::SuperListBox& list_;
};

}  // namespace mainwindow
