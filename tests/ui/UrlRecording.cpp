#include "tests/ui/UrlRecording.h"

#include <windows.h>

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
    char value[1024] = {};
    LONG size = sizeof value;
    RegQueryValueA(HKEY_LOCAL_MACHINE, key.c_str(), value, &size);
    return value;
}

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

std::vector<std::string> UrlRecording::waitForOpened(size_t count) {
    std::vector<std::string> opened;
    for (int attempt = 0; attempt < 300; ++attempt) {
        opened.clear();
        std::istringstream lines(runtime::ReadWholeFile(log_));
        for (std::string line; std::getline(lines, line);) opened.push_back(line);
        if (opened.size() >= count) break;
        Sleep(20);
    }
    return opened;
}

}  // namespace uitest
