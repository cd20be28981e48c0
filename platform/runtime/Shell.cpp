/*
 * Hands a target to the shell's open verb and reports whether the shell managed it.
 */
#include "platform/runtime/Shell.h"

#include <windows.h>
#include <shellapi.h>

namespace runtime {

bool OpenWithShell(const std::string& target) {
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteA signals success with values above 32.
    return result > 32;
}

}  // namespace runtime
