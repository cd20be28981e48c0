/*
 * Points the http and https open commands in HKEY_LOCAL_MACHINE at UrlRecorder.exe while a
 * UrlRecording lives, and puts the earlier commands back when it is destroyed. The recorder
 * appends each address to opened.txt. The test reads that file under the named mutex, polling
 * until enough lines appear or until no recorder process is left.
 */
#include "tests/ui/UrlRecording.h"

#include <windows.h>
#include <tlhelp32.h>

#include <sstream>

#include "platform/runtime/Files.h"

namespace uitest {

namespace {

void SetHandler(const char* scheme, const std::string& command) {
    std::string key = std::string("Software\\Classes\\") + scheme + "\\shell\\open\\command";
    HKEY handle;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>(command.size() + 1));
        RegCloseKey(handle);
    }
}

std::string Handler(const char* scheme) {
    std::string key = std::string("Software\\Classes\\") + scheme + "\\shell\\open\\command";
    // The buffer starts zeroed, so a failed query returns an empty string.
    char value[1024] = {};
    LONG size = sizeof value;
    RegQueryValueA(HKEY_LOCAL_MACHINE, key.c_str(), value, &size);
    return value;
}

// Filled by the constructor and written back by the destructor.
std::string previousHttp, previousHttps;

}  // namespace

UrlRecording::UrlRecording() : log_(runtime::ExecutableDirectory() + "\\opened.txt") {
    DeleteFileA(log_.c_str());
    previousHttp = Handler("http");
    previousHttps = Handler("https");
    std::string command = "\"" + runtime::ExecutableDirectory() + "\\UrlRecorder.exe\" \"%1\"";
    SetHandler("http", command);
    SetHandler("https", command);
}

UrlRecording::~UrlRecording() {
    SetHandler("http", previousHttp);
    SetHandler("https", previousHttps);
    DeleteFileA(log_.c_str());
}

namespace {

// Reads the log while no stand-in appends to it.
std::string ReadLog(const std::string& path) {
    HANDLE lock = CreateMutexW(nullptr, FALSE, kUrlLogLock);
    WaitForSingleObject(lock, INFINITE);
    std::string bytes = runtime::ReadWholeFile(path);
    ReleaseMutex(lock);
    CloseHandle(lock);
    return bytes;
}

bool RecorderRunning() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool running = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !running; more = Process32NextW(snapshot, &entry))
        running = _wcsicmp(entry.szExeFile, L"UrlRecorder.exe") == 0;
    CloseHandle(snapshot);
    return running;
}

}  // namespace

std::vector<std::string> UrlRecording::waitForOpened(size_t count) {
    std::vector<std::string> opened;
    // Up to 500 reads 20 ms apart, about 10 seconds in all. After that it returns whatever lines
    // it has, even if there are fewer than `count`.
    for (int attempt = 0; attempt < 500; ++attempt) {
        opened.clear();
        std::istringstream lines(ReadLog(log_));
        for (std::string line; std::getline(lines, line);) opened.push_back(line);
        if (opened.size() >= count) break;
        Sleep(20);
    }
    return opened;
}

std::vector<std::string> UrlRecording::waitUntilEveryBrowserHasEnded() {
    for (int attempt = 0; attempt < 500 && RecorderRunning(); ++attempt) Sleep(20);
    // A count of 0 is met by the first read, so this simply reads the log once.
    return waitForOpened(0);
}

}  // namespace uitest
