#include "platform/runtime/Files.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/runtime/Texts.h"

namespace runtime {

namespace {

struct FileHandle {
    HANDLE handle;
    explicit FileHandle(HANDLE h) : handle(h) {}
    ~FileHandle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool ok() const { return handle != INVALID_HANDLE_VALUE; }
};

FileProblem ProblemOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return FileProblem::NotFound;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return FileProblem::InUse;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return FileProblem::DiskFull;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return FileProblem::NoAccess;
        default: return FileProblem::Other;
    }
}

void* OpenForReadingWindows(const char* path) {
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
void* CreateNewWindows(const char* path) {
    // Exclusive: no other program can open the new file while it is written.
    return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}
bool WriteWindows(void* file, const char* bytes, unsigned long size, unsigned long* written) {
    DWORD done = 0;
    BOOL ok = WriteFile(file, bytes, size, &done, nullptr);
    *written = done;
    return ok;
}
bool FlushWindows(void* file) { return FlushFileBuffers(file); }
void CloseWindows(void* file) { CloseHandle(file); }
bool MoveOverWindows(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

constexpr FileApi kWindowsFileApi = {OpenForReadingWindows, CreateNewWindows, WriteWindows, FlushWindows, CloseWindows,
                                               MoveOverWindows};
std::atomic<const FileApi*> fileApi{&kWindowsFileApi};

// Another copy of the program, a backup or a sync tool reading the file blocks the move
// for as long as it holds the file; a read of a few tens of megabytes takes well under this.
constexpr DWORD kMoveRetryMs = 2000;
constexpr DWORD kMoveRetryStepMs = 20;

// A name in the file's folder that no other writer uses: two copies of the program, or two
// saves of one copy, never write into the same new file.
std::string FreshNameBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + "." + DecimalText(GetCurrentProcessId()) + "-" + DecimalText(++counter) + ".new";
}

FileProblem WriteAll(const FileApi& api, void* file, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        unsigned long chunk = static_cast<unsigned long>(std::min<size_t>(bytes.size() - done, 1u << 24));
        unsigned long written = 0;
        if (!api.write(file, bytes.data() + done, chunk, &written)) return ProblemOf(GetLastError());
        if (written == 0) return FileProblem::Other;
        done += written;
    }
    return api.flush(file) ? FileProblem::None : ProblemOf(GetLastError());
}

FileProblem MoveOverRetrying(const FileApi& api, const std::string& from, const std::string& to) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (api.moveOver(from.c_str(), to.c_str())) return FileProblem::None;
        const DWORD error = GetLastError();
        const bool blocked =
            error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!blocked) return ProblemOf(error);
        // The read-only attribute was checked before; what denies the move now is a program
        // that holds the file open.
        if (GetTickCount() - start >= kMoveRetryMs) return FileProblem::InUse;
        Sleep(kMoveRetryStepMs);
    }
}

// Reads the whole file into the memory that `allocate(size)` gives for its size, and gives
// the number of bytes read (the file may have shrunk meanwhile).
template <class Allocate>
FileProblem ReadWhole(const std::string& path, Allocate allocate, size_t& done) {
    done = 0;
    if (path.empty()) return FileProblem::NotFound;
    FileHandle file(fileApi.load()->openForReading(path.c_str()));
    if (!file.ok()) return ProblemOf(GetLastError());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.handle, &size) || size.QuadPart < 0) return FileProblem::Other;
    const auto total = static_cast<size_t>(size.QuadPart);
    char* into = allocate(total);
    while (done < total) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(total - done, 1u << 24));
        DWORD read = 0;
        if (!ReadFile(file.handle, into + done, chunk, &read, nullptr)) return ProblemOf(GetLastError());
        if (read == 0) break;
        done += read;
    }
    return FileProblem::None;
}

}  // namespace

std::string ExecutableDirectory() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            std::string path(buffer.data(), length);
            size_t slash = path.find_last_of('\\');
            return slash == std::string::npos ? std::string() : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

void EnterExecutableDirectory() { SetCurrentDirectoryA(ExecutableDirectory().c_str()); }

FileRead ReadFileBytes(const std::string& path) {
    std::string bytes;
    size_t done = 0;
    const FileProblem problem = ReadWhole(
        path,
        [&](size_t size) {
            bytes.resize(size);
            return bytes.data();
        },
        done);
    if (problem != FileProblem::None) return {{}, problem};
    bytes.resize(done);
    return {std::move(bytes), FileProblem::None};
}

FileBuffer ReadFileBuffer(const std::string& path) {
    FileBuffer buffer;
    buffer.problem = ReadWhole(
        path,
        [&](size_t size) {
            buffer.data.reset(new char[size]);  // left uncleared: the file's bytes go over it
            return buffer.data.get();
        },
        buffer.size);
    if (buffer.problem != FileProblem::None) buffer = FileBuffer{{}, 0, buffer.problem};
    return buffer;
}

std::string ReadWholeFile(const std::string& path) { return ReadFileBytes(path).bytes; }

FileProblem ReplaceFileSafely(const std::string& path, std::string_view bytes) {
    if (path.empty()) return FileProblem::NotFound;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileProblem::NoAccess;
        // Checked here because a move over a read-only file succeeds on some systems.
        if (attributes & FILE_ATTRIBUTE_READONLY) return FileProblem::ReadOnly;
    }
    const FileApi& api = *fileApi.load();
    const std::string fresh = FreshNameBeside(path);
    void* file = api.createNew(fresh.c_str());
    if (file == INVALID_HANDLE_VALUE) return ProblemOf(GetLastError());
    FileProblem problem = WriteAll(api, file, bytes);
    api.close(file);
    if (problem == FileProblem::None) problem = MoveOverRetrying(api, fresh, path);
    if (problem != FileProblem::None) DeleteFileA(fresh.c_str());
    return problem;
}

bool WriteWholeFileSafely(const std::string& path, std::string_view bytes) {
    return ReplaceFileSafely(path, bytes) == FileProblem::None;
}

std::string KeepCopyBeside(const std::string& path, const std::string& suffix, FileProblem& problem) {
    for (int number = 1;; ++number) {
        const std::string name = path + suffix + DecimalText(number);
        if (CopyFileA(path.c_str(), name.c_str(), TRUE)) {
            problem = FileProblem::None;
            return name;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            problem = ProblemOf(error);
            return {};
        }
    }
}

const FileApi& WindowsFileApi() { return kWindowsFileApi; }

void UseFileApi(const FileApi& api) { fileApi = &api; }

}  // namespace runtime
