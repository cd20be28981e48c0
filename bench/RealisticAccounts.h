#pragma once
// Account books as people keep them, for the benchmarks: Chinese categories, names and
// notes (code page 936 bytes) beside ASCII accounts, passwords, addresses and web addresses,
// some optional fields left empty. About 175 bytes of record text per account.
#include <string>
#include <vector>

namespace bench {

// `accounts` rows of nine fields; the same seed gives the same rows.
std::vector<std::vector<std::string>> RealisticAccounts(size_t accounts, unsigned seed);

// The same rows joined into a record text.
std::string RealisticRecordText(size_t accounts, unsigned seed);

}  // namespace bench
