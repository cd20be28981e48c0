#pragma once
#include <string>

namespace runtime {

// Opens `target` with the shell's "open" verb in a normally shown window. False when the
// shell could not open it.
bool OpenWithShell(const std::string& target);

}  // namespace runtime
