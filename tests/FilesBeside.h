#pragma once
// The files that the program leaves beside Data.TXT: new files of unfinished writes and
// kept copies of unreadable files.
#include <windows.h>

#include <string>
#include <vector>

namespace testfiles {

// The names (without folder) of the files called `path` followed by a dot and more.
inline std::vector<std::string> FilesBeside(const std::string& path) {
    const std::string own = path.substr(path.find_last_of('\\') + 1);
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + ".*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (own != found.cFileName) names.push_back(found.cFileName);  // the pattern matches the file itself too
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

}  // namespace testfiles
