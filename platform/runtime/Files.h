#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// The directory of the running executable, without a trailing backslash
// (the empty text when the module path holds no backslash).
std::string ExecutableDirectory();

// Makes the executable's directory the current directory, as the runtime does at start.
void EnterExecutableDirectory();

// Why a file could not be read or written, in the terms a user is told.
enum class FileProblem {
    None,
    NotFound,
    InUse,     // another program holds it open (or is writing it)
    ReadOnly,  // the file is marked read-only
    DiskFull,
    NoAccess,  // the folder or the file may not be written
    Other,
};

// What a file was at one moment: enough to tell whether anyone has written or replaced it
// since. A file put in place under the same name by a rename is another file (another index).
struct FileStamp {
    bool exists = false;
    unsigned long volume = 0;
    unsigned long long index = 0;
    unsigned long long size = 0;
    unsigned long long lastWrite = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` now; `exists` is false when there is none. A file that
// cannot even be looked at gives a stamp that matches no other.
FileStamp StampOfFile(const std::string& path);

struct FileRead {
    std::string bytes;
    FileProblem problem = FileProblem::None;
    FileStamp stamp;  // of the file whose bytes these are
};

// The whole file as bytes. Others may go on reading it, and renaming or deleting it
// (which is how a save replaces it), while it is read; a file that another program
// holds open for writing, or without sharing, gives InUse at once.
FileRead ReadFileBytes(const std::string& path);

// The same, as bytes alone: a missing, locked or unreadable file gives empty bytes.
std::string ReadWholeFile(const std::string& path);

// ReadFileBytes into a buffer that is not cleared first: for a reader that turns tens of
// megabytes into something else at once and frees them (the record loader).
struct FileBuffer {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    FileProblem problem = FileProblem::None;
    FileStamp stamp;  // of the file whose bytes these are
    std::string_view bytes() const { return {data.get(), size}; }
};
FileBuffer ReadFileBuffer(const std::string& path);

// Replaces the file at `path` with `bytes` in one step: a new file of this writer's own,
// `path` + "." + process id + "-" + a number + ".new", is written in the same folder,
// flushed, and moved over the old one. On any failure the old file is left as it was and
// the problem is given. A read-only file gives ReadOnly without anything written; a move
// that another program blocks (it is reading the file at that moment) is tried again for a
// short while before it gives InUse. New files that writers which have ended left behind
// are removed first (RemoveLeftoverNewFiles).
FileProblem ReplaceFileSafely(const std::string& path, std::string_view bytes);

// ReplaceFileSafely for a writer that knows which file it replaces: when `expected` is given
// and the file at `path` is not the one it describes (another program wrote, replaced, created or removed
// it), an existing one is kept beside first, as KeepCopyBeside(path, keepSuffix) does. The
// check is made again right before every attempt to move the new file into place.
struct Replacement {
    FileProblem problem = FileProblem::None;
    // Where the unexpected file was kept; more than one name only when it changed again
    // while it was being kept.
    std::vector<std::string> kept;
    FileStamp stamp;     // the file now at `path`, when it was replaced
};
Replacement ReplaceFileKeepingOthers(const std::string& path, std::string_view bytes, const FileStamp* expected,
                                     const std::string& keepSuffix);

// Removes the new files (see ReplaceFileSafely) beside `path` whose writer has ended: its
// process is gone, or the process that has its id now began after the file was last written
// (ids are reused). A file that a running writer holds open cannot be removed and stays.
void RemoveLeftoverNewFiles(const std::string& path);

// ReplaceFileSafely, true when the file was replaced; an empty path gives false.
bool WriteWholeFileSafely(const std::string& path, std::string_view bytes);

// Copies the file at `path` to the first free name of `path` + `suffix` + 1, 2, 3, ...;
// never over an existing file. The name taken, or the empty text (with the problem); a copy
// cut short (a full disk) is removed. `copied`, when given, receives the stamp of the file
// that was copied.
std::string KeepCopyBeside(const std::string& path, const std::string& suffix, FileProblem& problem,
                           FileStamp* copied = nullptr);

// The system calls that reading and replacing a file make, so that tests can hold a read
// or a write open or make it fail the way a full disk or another program would. Each sets
// the last error when it fails, as the system does.
struct FileApi {
    void* (*openForReading)(const char* path);  // INVALID_HANDLE_VALUE on failure
    void* (*createNew)(const char* path);       // exclusive; INVALID_HANDLE_VALUE on failure
    bool (*write)(void* file, const char* bytes, unsigned long size, unsigned long* written);
    bool (*flush)(void* file);
    void (*close)(void* file);
    bool (*moveOver)(const char* from, const char* to);
};
const FileApi& WindowsFileApi();
// The calls that every later read and replacement make, until another set is given;
// `api` must stay alive until then.
void UseFileApi(const FileApi& api);

}  // namespace runtime
