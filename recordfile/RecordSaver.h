#pragma once
// Saving the record list to Data.TXT.
#include <array>
#include <string>
#include <vector>

#include "platform/runtime/Files.h"

namespace skinkit {
class SuperListBox;
}

namespace recordfile {

struct CryptoApi;
const CryptoApi& WindowsCryptoApi();

// The columns of the record list that hold the nine fields of an account; columns 1 (the
// serial number) and 11 (the link cell) are never saved.
inline constexpr std::array<int, 9> RecordFieldColumns = {2, 3, 4, 5, 6, 7, 8, 9, 10};

struct SaveResult {
    enum Outcome {
        Written,     // the file holds this save's snapshot
        Superseded,  // a save asked for later wrote its newer snapshot instead
        NotWritten,  // the file is as it was; `problem` says why
    };
    Outcome outcome = NotWritten;
    runtime::FileProblem problem = runtime::FileProblem::None;
    // When the file that the last load could not read was kept beside before it was
    // replaced: the name it was kept under.
    std::string keptAs;
};

// Writes the chosen columns of every row of `list` to `path` as record text: the cells of
// a row joined by `separator`, each line ended by CR LF, encoded with the record file's
// codec. Runs on the user-interface thread and returns when the save has ended; the
// windows keep handling events meanwhile, and the save counts as background work that the
// end of the program waits for.
//
// The rows are read after any load that is filling the list has finished, as the list is
// at one moment (read in runs with events handled between; a change between runs starts
// the reading again); that snapshot is what gets written, whatever happens to the list
// afterwards.
// The tag is made and the file written on a thread of its own, one save at a time: when
// saves overlap, the one asked for last is the one the file ends up with.
//
// A row whose last non-empty field ends with "-" (loaded from a line of fewer fields) is
// written as that shorter line, so that it reads back the same.
//
// The file is replaced in one step (ReplaceFileSafely), so a save that fails leaves the
// old file whole. When the last load could not read an existing file at `path`, it is
// first kept beside under a new name (`path` + ".unreadable-" + a number).
//
// An empty path, a file that cannot be replaced, a failed write and a missing tag give
// NotWritten with the problem; nothing is changed then.
SaveResult SaveListToFile(skinkit::SuperListBox& list, const std::string& path, const std::vector<int>& columns,
                          const std::string& separator, const CryptoApi& api = WindowsCryptoApi());

}  // namespace recordfile
