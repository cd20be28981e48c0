// A writer for tests to kill: replaces the file named by its first argument the way a save
// does, sets the event named by its second argument once its new file is being written, and
// holds that write until it is killed. A windows program, so that no console comes up.
#include <windows.h>

#include <string>

#include "platform/runtime/Files.h"

namespace {

HANDLE writing = nullptr;

bool WriteUntilKilled(void*, const char*, unsigned long, unsigned long*) {
    SetEvent(writing);
    Sleep(INFINITE);
    return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 3) return 2;
    writing = OpenEventA(EVENT_MODIFY_STATE, FALSE, __argv[2]);
    if (!writing) return 3;
    static runtime::FileApi held = runtime::WindowsFileApi();
    held.write = WriteUntilKilled;
    runtime::UseFileApi(held);
    runtime::ReplaceFileSafely(__argv[1], std::string(1 << 20, 'n'));
    return 1;
}
