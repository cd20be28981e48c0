#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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

struct FileRead {
    std::string bytes;
    FileProblem problem = FileProblem::None;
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
    std::string_view bytes() const { return {data.get(), size}; }
};
FileBuffer ReadFileBuffer(const std::string& path);

// Replaces the file at `path` with `bytes` in one step: a new file of this writer's own
// is written in the same folder, flushed, and moved over the old one. On any failure the
// old file is left as it was and the problem is given. A read-only file gives ReadOnly
// without anything written; a move that another program blocks (it is reading the file
// at that moment) is tried again for a short while before it gives InUse.
FileProblem ReplaceFileSafely(const std::string& path, std::string_view bytes);

// ReplaceFileSafely, true when the file was replaced; an empty path gives false.
bool WriteWholeFileSafely(const std::string& path, std::string_view bytes);

// Copies the file at `path` to the first free name of `path` + `suffix` + 1, 2, 3, ...;
// never over an existing file. The name taken, or the empty text (with the problem).
std::string KeepCopyBeside(const std::string& path, const std::string& suffix, FileProblem& problem);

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
