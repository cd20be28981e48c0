#include "platform/skinkit/WindowLoading.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/runtime/BackgroundWork.h"
#include "platform/runtime/ExitRoutines.h"

namespace skinkit {

namespace {

int liveWindows = 0;

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM list) {
    if (IsWindowVisible(window) && IsWindowEnabled(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> EnabledWindowsOfThisThread() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Where the keyboard was: the window that had the focus and, in a kit window, the element.
struct KeyboardPlace {
    HWND window = GetFocus();
    SkinWindow* kitWindow = SkinWindow::FromHandle(window);
    Element* element = kitWindow ? kitWindow->focusedElement() : nullptr;

    void restore() const {
        if (!window || !IsWindow(window)) return;
        SetFocus(window);
        // Its elements live as long as the window does.
        if (kitWindow && SkinWindow::FromHandle(window) == kitWindow && element && element->isShown())
            kitWindow->setFocus(element);
    }
};

}  // namespace

void CountWindow(SkinWindow& window) {
    ++liveWindows;
    window.onDestroyed = [] {
        if (--liveWindows == 0) PostQuitMessage(0);
    };
}

std::unique_ptr<SkinWindow> LoadFirstWindow(const WindowDefinition& definition, const CreatedHandler& created) {
    auto window = std::make_unique<SkinWindow>(definition);
    if (!window->handle()) {
        runtime::ClearExitRoutines();
        MessageBoxA(nullptr, "The program's window could not be created.", "Error", MB_OK | MB_ICONERROR);
        ExitProcess(static_cast<UINT>(-1));
    }
    CountWindow(*window);
    window->onSessionEnding = runtime::WaitForSavesOnOtherThreads;
    if (created) created(*window);
    window->show();
    return window;
}

bool LoadDialog(const WindowDefinition& definition, const CreatedHandler& created) {
    HWND previouslyActive = GetActiveWindow();
    const KeyboardPlace keyboard;
    auto window = std::make_unique<SkinWindow>(definition);
    if (!window->handle()) return false;
    CountWindow(*window);
    if (created) created(*window);

    std::vector<HWND> disabled = EnabledWindowsOfThisThread();
    for (HWND other : disabled) EnableWindow(other, FALSE);
    window->show();

    // The quit message that comes while the dialog is open (the main window was closed
    // during a save that now reports its outcome) waits until the user has answered it.
    std::optional<int> quit;
    MSG msg;
    while (!window->destroyed()) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got < 0) break;
        if (got == 0) {
            quit = static_cast<int>(msg.wParam);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    for (HWND other : disabled)
        if (IsWindow(other)) EnableWindow(other, TRUE);
    if (previouslyActive && IsWindow(previouslyActive)) SetForegroundWindow(previouslyActive);
    keyboard.restore();
    if (quit) PostQuitMessage(*quit);  // for the outer loop
    return true;
}

int RunMessageLoop() {
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : -1;
}

}  // namespace skinkit
