#pragma once
// Drives kit windows in UI tests the way a user would: the windows live on a UI thread of
// their own, the test sends real mouse and keyboard input through the system, waits until
// the program's background work (loads, saves) has ended and the UI thread has handled
// what it was sent, and reads what the windows show.
#include <windows.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/skinkit/Geometry.h"
#include "platform/skinkit/SkinWindow.h"

namespace uitest {

// What a window that is looked for must show besides its definition's name.
using WindowCondition = std::function<bool(skinkit::SkinWindow&)>;

class UiThread {
public:
    UiThread();
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // Runs `work` on the UI thread and waits for its result. Sent messages are handled
    // inside modal loops too, so this works while a dialog is open.
    template <class F>
    auto run(F&& work) -> std::invoke_result_t<F> {
        using Result = std::invoke_result_t<F>;
        if constexpr (std::is_void_v<Result>) {
            std::function<void()> call = [&] { work(); };
            send(call);
        } else {
            Result result{};
            std::function<void()> call = [&] { result = work(); };
            send(call);
            return result;
        }
    }
    // Starts `work` on the UI thread without waiting (for work that opens a modal window).
    void post(std::function<void()> work);
    // Waits until no load or save runs and the UI thread has no input or posted message
    // left. A test that holds background work on purpose turns the first part off.
    void waitIdle();
    void setWaitsForBackgroundWork(bool waits) { waitsForBackgroundWork_ = waits; }
    DWORD threadId() const { return threadId_; }

    // A shown kit window of the UI thread made from the definition named `name` (and, when
    // given, meeting `wanted`), waiting up to `timeoutMs` for it to appear. Null when none appeared.
    skinkit::SkinWindow* waitForWindow(const std::string& name, int timeoutMs = 5000, const WindowCondition& wanted = {});
    bool windowExists(const std::string& name);
    skinkit::SkinWindow* findWindow(const std::string& name, const WindowCondition& wanted = {});

private:
    void send(std::function<void()>& work);
    bool queueEmpty();

    std::thread thread_;
    DWORD threadId_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> waitsForBackgroundWork_{true};
    HWND messenger_ = nullptr;
};

// The one UI thread of a test program: windows of several tests share it, so that no
// test pays for starting and ending a thread that owns windows.
UiThread& SharedUiThread();

// Real input, in screen coordinates.
void MoveMouse(int x, int y);
void LeftDown();
void LeftUp();
void RightDown();
void RightUp();
void Wheel(int delta);
void KeyPress(WORD virtualKey);
void KeyDown(WORD virtualKey);
void KeyUp(WORD virtualKey);
void TypeText(const std::wstring& text);

// The visible part of the element on the screen (inside all its parents); its centre.
skinkit::Rect ScreenRect(UiThread& ui, const skinkit::Element& element);
POINT Centre(UiThread& ui, const skinkit::Element& element);

// Sends input until its effect shows: `send` goes again while `effect` is missing once the
// UI thread has handled everything it was sent (input that reached no window of ours, as a
// key before the window has the keyboard, is gone). False after `attempts` sends.
bool InputUntil(UiThread& ui, const std::function<void()>& send, const std::function<bool()>& effect,
                int attempts = 10);
// Alt+F4, the system's close command.
void AltF4();

// Input helpers that wait for the UI thread after each step.
void ClickAt(UiThread& ui, POINT p);
void Click(UiThread& ui, const skinkit::Element& element);
void DoubleClickAt(UiThread& ui, POINT p);
void RightClickAt(UiThread& ui, POINT p);
void PressAt(UiThread& ui, POINT p);
void ReleaseAt(UiThread& ui, POINT p);

}  // namespace uitest
