#include "platform/runtime/Files.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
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

// Creates this writer's new file beside `path`; a name that a writer of an earlier process
// with the same id left behind is passed over.
void* CreateFreshBeside(const FileApi& api, const std::string& path, std::string& fresh) {
    for (;;) {
        fresh = FreshNameBeside(path);
        void* file = api.createNew(fresh.c_str());
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
}

unsigned long long Quad(DWORD high, DWORD low) { return static_cast<unsigned long long>(high) << 32 | low; }
unsigned long long Quad(const FILETIME& time) { return Quad(time.dwHighDateTime, time.dwLowDateTime); }

// A stamp that no file has: what cannot be looked at never counts as unchanged.
FileStamp UnknownStamp() {
    FileStamp stamp;
    stamp.exists = true;
    stamp.index = ~0ull;
    stamp.lastWrite = ~0ull;
    return stamp;
}

FileStamp StampOfHandle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return UnknownStamp();
    FileStamp stamp;
    stamp.exists = true;
    stamp.volume = info.dwVolumeSerialNumber;
    stamp.index = Quad(info.nFileIndexHigh, info.nFileIndexLow);
    stamp.size = Quad(info.nFileSizeHigh, info.nFileSizeLow);
    stamp.lastWrite = Quad(info.ftLastWriteTime);
    return stamp;
}

FileProblem WriteAll(const FileApi& api, void* file, std::string_view bytes, bool flush = true) {
    size_t done = 0;
    while (done < bytes.size()) {
        unsigned long chunk = static_cast<unsigned long>(std::min<size_t>(bytes.size() - done, 1u << 24));
        unsigned long written = 0;
        if (!api.write(file, bytes.data() + done, chunk, &written)) return ProblemOf(GetLastError());
        if (written == 0) return FileProblem::Other;
        done += written;
    }
    return !flush || api.flush(file) ? FileProblem::None : ProblemOf(GetLastError());
}

// Reads the whole file into the memory that `allocate(size)` gives for its size, and gives
// the number of bytes read (the file may have shrunk meanwhile).
template <class Allocate>
FileProblem ReadWhole(const std::string& path, Allocate allocate, size_t& done, FileStamp& stamp) {
    done = 0;
    if (path.empty()) return FileProblem::NotFound;
    FileHandle file(fileApi.load()->openForReading(path.c_str()));
    if (!file.ok()) return ProblemOf(GetLastError());
    stamp = StampOfHandle(file.handle);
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
    FileStamp stamp;
    size_t done = 0;
    const FileProblem problem = ReadWhole(
        path,
        [&](size_t size) {
            bytes.resize(size);
            return bytes.data();
        },
        done, stamp);
    if (problem != FileProblem::None) return {{}, problem, {}};
    bytes.resize(done);
    return {std::move(bytes), FileProblem::None, stamp};
}

FileBuffer ReadFileBuffer(const std::string& path) {
    FileBuffer buffer;
    buffer.problem = ReadWhole(
        path,
        [&](size_t size) {
            buffer.data.reset(new char[size]);  // left uncleared: the file's bytes go over it
            return buffer.data.get();
        },
        buffer.size, buffer.stamp);
    if (buffer.problem != FileProblem::None) buffer = FileBuffer{{}, 0, buffer.problem, {}};
    return buffer;
}

std::string ReadWholeFile(const std::string& path) { return ReadFileBytes(path).bytes; }

FileStamp StampOfFile(const std::string& path) {
    // No access asked for, so that no other program's sharing can refuse the look.
    FileHandle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.ok()) return StampOfHandle(file.handle);
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileStamp{} : UnknownStamp();
}

namespace {

// Moves the written new file `fresh` over `path`. With `expected`, a file at `path` that is
// not that one is kept first (its names go to `kept`); the check is made before every
// attempt. The remaining window is the moment between a check and its move: Windows has no
// rename that replaces a file only when it is still a given one.
FileProblem MoveIntoPlace(const FileApi& api, const std::string& fresh, const std::string& path,
                          const FileStamp* expected, const std::string& keepSuffix, std::vector<std::string>& kept) {
    FileStamp wanted = expected ? *expected : FileStamp();
    const DWORD start = GetTickCount();
    for (;;) {
        const FileStamp now = expected ? StampOfFile(path) : wanted;
        if (now != wanted && now.exists) {
            // A file that changes again and again is in use by its writer.
            if (GetTickCount() - start >= kMoveRetryMs) return FileProblem::InUse;
            FileProblem problem = FileProblem::None;
            const std::string name = KeepCopyBeside(path, keepSuffix, problem, &wanted);
            if (problem == FileProblem::NotFound) wanted = FileStamp();  // removed meanwhile
            else if (problem != FileProblem::None) return problem;
            if (!name.empty()) kept.push_back(name);
            continue;
        }
        if (api.moveOver(fresh.c_str(), path.c_str())) return FileProblem::None;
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

// A file at `path` that cannot be replaced at all: a folder, or a read-only file (checked
// here because a move over a read-only file succeeds on some systems).
FileProblem Unreplaceable(const std::string& path) {
    if (path.empty()) return FileProblem::NotFound;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileProblem::None;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileProblem::NoAccess;
    return attributes & FILE_ATTRIBUTE_READONLY ? FileProblem::ReadOnly : FileProblem::None;
}

Replacement Replace(const std::string& path, std::string_view bytes, const FileStamp* expected,
                    const std::string& keepSuffix) {
    Replacement result;
    if ((result.problem = Unreplaceable(path)) != FileProblem::None) return result;
    RemoveLeftoverNewFiles(path);
    const FileApi& api = *fileApi.load();
    std::string fresh;
    void* file = CreateFreshBeside(api, path, fresh);
    if (file == INVALID_HANDLE_VALUE) {
        result.problem = ProblemOf(GetLastError());
        return result;
    }
    result.problem = WriteAll(api, file, bytes);
    api.close(file);
    const FileStamp written = StampOfFile(fresh);  // a rename keeps the index and the times
    if (result.problem == FileProblem::None)
        result.problem = MoveIntoPlace(api, fresh, path, expected, keepSuffix, result.kept);
    if (result.problem != FileProblem::None) {
        DeleteFileA(fresh.c_str());
        // The file at `path` stays, so no copy of it is needed.
        for (const std::string& kept : result.kept) DeleteFileA(kept.c_str());
        result.kept.clear();
        return result;
    }
    result.stamp = written;
    return result;
}

// The process id in the name of a new file beside `path` ("<path>.<id>-<n>.new"), or 0 when
// `name` (without folder) is not such a name.
DWORD WriterOfNewFile(const std::string& fileName, const std::string& name) {
    const std::string prefix = fileName + ".", suffix = ".new";
    if (name.size() <= prefix.size() + suffix.size() || _strnicmp(name.c_str(), prefix.c_str(), prefix.size()) != 0 ||
        _stricmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) != 0)
        return 0;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size() ||
        middle.find_first_not_of("0123456789-") != std::string::npos || middle.find('-', dash + 1) != std::string::npos)
        return 0;
    return static_cast<DWORD>(std::strtoul(middle.c_str(), nullptr, 10));
}

// True when process `pid` may still be writing a file last written at `written`.
bool WriterMayRun(DWORD pid, unsigned long long written) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = 0;
    FILETIME created, exited, kernel, user;
    bool mayRun = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    if (mayRun && GetProcessTimes(process, &created, &exited, &kernel, &user)) mayRun = Quad(created) <= written;
    CloseHandle(process);
    return mayRun;
}

}  // namespace

FileProblem ReplaceFileSafely(const std::string& path, std::string_view bytes) {
    return Replace(path, bytes, nullptr, {}).problem;
}

Replacement ReplaceFileKeepingOthers(const std::string& path, std::string_view bytes, const FileStamp* expected,
                                     const std::string& keepSuffix) {
    return Replace(path, bytes, expected, keepSuffix);
}

bool WriteWholeFileSafely(const std::string& path, std::string_view bytes) {
    return ReplaceFileSafely(path, bytes) == FileProblem::None;
}

void RemoveLeftoverNewFiles(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string fileName = path.substr(folder.size());
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + ".*.new").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // A new file is last written after the start of the process that created it.
        const DWORD writer = WriterOfNewFile(fileName, found.cFileName);
        if (writer != 0 && !WriterMayRun(writer, Quad(found.ftLastWriteTime)))
            DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

std::string KeepCopyBeside(const std::string& path, const std::string& suffix, FileProblem& problem,
                           FileStamp* copied) {
    const FileApi& api = *fileApi.load();
    FileHandle source(api.openForReading(path.c_str()));
    if (!source.ok()) {
        problem = ProblemOf(GetLastError());
        return {};
    }
    if (copied) *copied = StampOfHandle(source.handle);
    std::string name;
    void* copy = INVALID_HANDLE_VALUE;
    for (int number = 1; copy == INVALID_HANDLE_VALUE; ++number) {
        name = path + suffix + DecimalText(number);
        copy = api.createNew(name.c_str());
        if (copy == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            problem = ProblemOf(GetLastError());
            return {};
        }
    }
    problem = FileProblem::None;
    const std::unique_ptr<char[]> chunk(new char[1u << 20]);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(source.handle, chunk.get(), 1u << 20, &read, nullptr)) {
            problem = ProblemOf(GetLastError());
            break;
        }
        if (read == 0) break;
        if ((problem = WriteAll(api, copy, {chunk.get(), read}, false)) != FileProblem::None) break;
    }
    if (problem == FileProblem::None && !api.flush(copy)) problem = ProblemOf(GetLastError());
    api.close(copy);
    if (problem == FileProblem::None) return name;
    DeleteFileA(name.c_str());  // a copy cut short is no copy
    return {};
}

const FileApi& WindowsFileApi() { return kWindowsFileApi; }

void UseFileApi(const FileApi& api) { fileApi = &api; }

}  // namespace runtime
