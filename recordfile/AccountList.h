#pragma once
// The list of accounts that loads fill and saves read, as the record file sees it. The
// program's main window implements it over its record list; the record file knows nothing
// of the list's columns, its serial numbers or its link cells.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recordfile/RecordText.h"

namespace recordfile {

// The fields of an account, in the order a line of the record file holds them.
enum class AccountField { Category, Account, Password, Phone, Email, IdNumber, Name, Note, WebAddress };

// An account: its nine fields, in AccountField order.
using Account = std::array<std::string, AccountFieldCount>;
// The same as views, into the record text of a load.
using AccountFields = std::array<std::string_view, AccountFieldCount>;

// Accounts are numbered from 1 in list order. Any thread may call every operation: the list
// keeps its accounts under a lock of its own, and a change only asks for a repaint.
class AccountList {
public:
    virtual ~AccountList() = default;

    virtual int AccountCount() const = 0;
    virtual void RemoveAllAccounts() = 0;

    // Appends the accounts under one lock of the list, shown with one repaint; the views need
    // to last only for the call. `firstNumber` is the place of the first of them among the
    // accounts of the load that gives them.
    virtual void AppendAccounts(const std::vector<AccountFields>& accounts, int firstNumber) = 0;

    // Appends accounts `first` to `first + count - 1` (those that exist) to `out` as record
    // text, read in one go: the fields joined by `separator`, each line followed by `lineEnd`.
    // When `endingEmpty` is given, it receives the accounts whose last field is empty, with
    // where their line (without `lineEnd`) stands in `out`.
    struct TextPlace {
        int account;
        size_t start;
        size_t length;
    };
    struct TextRead {
        std::uint64_t version;  // changes with every change of an account
        int accountCount;
    };
    virtual TextRead AppendAccountsText(int first, int count, std::string_view separator, std::string_view lineEnd,
                                        std::string& out, std::vector<TextPlace>* endingEmpty) const = 0;

    // The fields of account `number`; empty fields when there is none.
    virtual Account AccountAt(int number) const = 0;
};

}  // namespace recordfile
