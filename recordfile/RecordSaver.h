#pragma once
// Saving the record list to Data.TXT.
#include <array>
#include <string>
#include <vector>

namespace skinkit {
class SuperListBox;
}

namespace recordfile {

struct CryptoApi;
const CryptoApi& WindowsCryptoApi();

// The columns of the record list that hold the nine fields of an account; columns 1 (the
// serial number) and 11 (the link cell) are never saved.
inline constexpr std::array<int, 9> RecordFieldColumns = {2, 3, 4, 5, 6, 7, 8, 9, 10};

// Writes the chosen columns of every row of `list` to `path` as record text: the cells of
// a row joined by `separator`, each line ended by CR LF, encoded with the record file's
// codec. Runs on the user-interface thread; the rows are read first, and that snapshot is
// what gets written, whatever happens to the list while it is encoded.
//
// The file is replaced in one step (a new file beside it is written, flushed and moved over
// it), so a save that fails leaves the old file whole. A save started while a load fills
// the list first waits for the load to finish, keeping the windows responsive. When a save
// starts while another is encoding, the newer snapshot is the one the file ends up with.
//
// True when the file was written. False, with nothing changed, for an empty path, a file
// that cannot be replaced (read-only, held open by another program), a failed write, when
// no tag can be made, and when a newer save took over.
bool SaveListToFile(skinkit::SuperListBox& list, const std::string& path, const std::vector<int>& columns,
                    const std::string& separator, const CryptoApi& api = WindowsCryptoApi());

}  // namespace recordfile
