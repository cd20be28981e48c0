// Stands in for the web browser in tests: appends the address it is asked to open to
// opened.txt beside itself. A windows program, so that no console comes up over the
// window under test.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/ui/UrlRecording.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string log(path);
    log = log.substr(0, log.find_last_of('\\')) + "\\opened.txt";
    // One stand-in at a time appends, and never while the test reads the log.
    HANDLE lock = CreateMutexW(nullptr, FALSE, uitest::kUrlLogLock);
    WaitForSingleObject(lock, INFINITE);
    bool written = false;
    if (FILE* file = std::fopen(log.c_str(), "ab")) {
        written = std::fprintf(file, "%s\n", __argc > 1 ? __argv[1] : "") > 0;
        written = std::fclose(file) == 0 && written;
    }
    ReleaseMutex(lock);
    CloseHandle(lock);
    return written ? 0 : 1;
}
