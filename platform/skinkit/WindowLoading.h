#pragma once
#include <functional>
#include <memory>

#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/WindowDefinition.h"

namespace skinkit {

// The created handler of a window: runs once all its elements exist, before it shows.
using CreatedHandler = std::function<void(SkinWindow&)>;

// Loads the program's first window: creates it, runs its created handler and shows it.
// The caller keeps the window for as long as the message loop runs. When the last window
// that the kit loaded or counted has been destroyed, the kit posts the quit message with 0.
// When Windows ends the session, the window lets the saves that write on other threads
// finish first. A window that cannot be created is reported in a message box; the program
// then ends with exit code -1 and runs no exit routine.
std::unique_ptr<SkinWindow> LoadFirstWindow(const WindowDefinition& definition, const CreatedHandler& created);

// Loads a window in dialog mode: creates it, runs its created handler, disables every
// other window of the calling thread, shows it and runs a nested message loop until it
// has been destroyed; then enables the other windows again and gives the keyboard back to
// the window and element that had it when the dialog opened. A quit message that arrives
// meanwhile is posted again after it. False when it could not be created (nothing is
// shown then).
bool LoadDialog(const WindowDefinition& definition, const CreatedHandler& created);

// Counts a window made without the two calls above among the program's windows: the quit
// message comes only once it, too, has been destroyed.
void CountWindow(SkinWindow& window);

// Runs the message loop until the quit message; returns its value.
int RunMessageLoop();

}  // namespace skinkit
