// Stands in for the web browser in tests: appends the address it is asked to open to
// opened.txt beside itself. A windows program, so that no console comes up over the
// window under test.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string log(path);
    log = log.substr(0, log.find_last_of('\\')) + "\\opened.txt";
    // The test may be reading the log at this moment, or another stand-in appending to it.
    for (int attempt = 0; attempt < 250; ++attempt) {
        if (FILE* file = std::fopen(log.c_str(), "ab")) {
            std::fprintf(file, "%s\n", __argc > 1 ? __argv[1] : "");
            std::fclose(file);
            return 0;
        }
        Sleep(20);
    }
    return 1;
}
