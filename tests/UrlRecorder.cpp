// Stands in for the web browser in tests: appends the address it is asked to open to
// opened.txt beside itself.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string log(path);
    log = log.substr(0, log.find_last_of('\\')) + "\\opened.txt";
    if (FILE* file = std::fopen(log.c_str(), "ab")) {
        std::fprintf(file, "%s\n", argc > 1 ? argv[1] : "");
        std::fclose(file);
    }
    return 0;
}
