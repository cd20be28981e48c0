/*
 * Hands a session-end block reason to Windows, or withdraws it. Both calls do nothing for a window
 * without a handle.
 */
#include "platform/skinkit/SessionEnd.h"

#include <windows.h>

#include "platform/skinkit/Graphics.h"

namespace skinkit {

void BlockSessionEnd(const SkinWindow& window, const std::string& reason) {
    if (window.handle()) ShutdownBlockReasonCreate(window.handle(), Wide(reason).c_str());
}

void AllowSessionEnd(const SkinWindow& window) {
    if (window.handle()) ShutdownBlockReasonDestroy(window.handle());
}

}  // namespace skinkit
