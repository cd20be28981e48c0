#pragma once
// Keeping Windows from ending the session while the program finishes something.
#include <string>

#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

// Gives Windows the reason why the session should not end yet; Windows shows it, beside
// the window's name, to the user who ends the session. Removed again with the second call.
void BlockSessionEnd(const SkinWindow& window, const std::string& reason);
void AllowSessionEnd(const SkinWindow& window);

}  // namespace skinkit
