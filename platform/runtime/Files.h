#pragma once
#include <string>

namespace runtime {

// The directory of the running executable, without a trailing backslash
// (the empty text when the module path holds no backslash).
std::string ExecutableDirectory();

// The whole file as bytes. A missing, locked or unreadable file gives empty bytes.
std::string ReadWholeFile(const std::string& path);

// Replaces the file at `path` with `bytes` in one step: a new file is written beside it,
// flushed, and moved over the old one. On any failure the old file is left as it was
// and the result is false. An empty path, a read-only file and a file that another
// program holds open all give false.
bool WriteWholeFileSafely(const std::string& path, const std::string& bytes);

}  // namespace runtime
