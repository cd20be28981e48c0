/*
 * Runs kit windows on a thread of their own and feeds them real input through SendInput. Work
 * reaches that thread as a std::function pointer in a private message to a hidden message-only
 * window, and MessengerProc runs it there. run waits for the result; post does not wait and hands
 * the function over to be deleted. waitIdle polls the thread's queue until it stays empty, waiting
 * for background work first unless that is turned off. The click helpers move the mouse, press,
 * then call waitIdle, so a test sees each step's effect before the next one.
 */
#include "tests/ui/UiDriver.h"

#include <algorithm>
#include <chrono>

#include "platform/runtime/BackgroundWork.h"

namespace uitest {

namespace {

constexpr UINT kRunMessage = WM_APP + 0x201;

LRESULT CALLBACK MessengerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunMessage) {
        auto* work = reinterpret_cast<std::function<void()>*>(lParam);
        (*work)();
        // wParam tells the two kinds apart: 0 from send, where the function lives on the caller's
        // stack, and 1 from post, where it was allocated with new.
        if (wParam == 1) delete work;  // posted work belongs to the UI thread
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void SendMouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.mouseData = data;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void SendKey(WORD virtualKey, WORD scan, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

}  // namespace

UiThread::UiThread() {
    std::promise<void> ready;
    thread_ = std::thread([this, &ready] {
        threadId_ = GetCurrentThreadId();
        WNDCLASSW cls{};
        cls.lpfnWndProc = MessengerProc;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"UiTestMessenger";
        RegisterClassW(&cls);
        messenger_ = CreateWindowW(L"UiTestMessenger", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
        ready.set_value();
        // The windows under test may post the quit message when their last one closes;
        // only the destructor ends this thread.
        MSG msg;
        // A return of -1 (an error) ends the loop. A return of 0 (WM_QUIT) ends it only once the
        // destructor has set stopping_.
        for (BOOL got; (got = GetMessageW(&msg, nullptr, 0, 0)) != -1;) {
            if (got == 0) {
                if (stopping_) break;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        DestroyWindow(messenger_);
    });
    // The constructor returns only once messenger_ and threadId_ are set, so send, post and the
    // destructor never see them unset.
    ready.get_future().wait();
}

UiThread::~UiThread() {
    // Set before the quit message is posted, so the loop is sure to take that WM_QUIT as the end.
    stopping_ = true;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

UiThread& SharedUiThread() {
    static UiThread* thread = new UiThread;  // lives until the process ends
    return *thread;
}

void UiThread::send(std::function<void()>& work) {
    // The pointer stays valid because SendMessageW blocks until MessengerProc has run the work.
    SendMessageW(messenger_, kRunMessage, 0, reinterpret_cast<LPARAM>(&work));
}

void UiThread::post(std::function<void()> work) {
    // The heap copy outlives this call; MessengerProc deletes it because wParam is 1.
    PostMessageW(messenger_, kRunMessage, 1, reinterpret_cast<LPARAM>(new std::function<void()>(std::move(work))));
}

bool UiThread::queueEmpty() {
    return run([] {
        // Runs on the UI thread, so GetQueueStatus reads that thread's queue; the high word holds
        // the kinds of messages waiting there now.
        DWORD status = HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE));
        return (status & (QS_INPUT | QS_POSTMESSAGE)) == 0;
    });
}

void UiThread::waitIdle() {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(30);
    auto backgroundWorkEnded = [&] {
        if (!waitsForBackgroundWork_) return true;
        auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        // Passes the time left before the shared deadline, clamped at 0 once it has passed.
        return runtime::WaitForBackgroundWork(static_cast<unsigned>(std::max<long long>(left, 0)));
    };
    // What the UI thread handles can post more (a repaint, a command after a menu closes),
    // so the queue must stay empty for a few looks in a row.
    int emptyLooks = 0;
    while (steady_clock::now() < deadline) {
        // If background work is still running at the deadline, this gives up without checking the
        // queue.
        if (!backgroundWorkEnded()) return;
        Sleep(5);
        emptyLooks = queueEmpty() ? emptyLooks + 1 : 0;
        // Three empty looks in a row, each after a 5 ms sleep, count as idle. If the 30 s deadline
        // passes first, this returns without saying so.
        if (emptyLooks >= 3 && (!waitsForBackgroundWork_ || !runtime::BackgroundWorkRunning())) return;
    }
}

namespace {

struct WindowSearch {
    const std::string* name;
    const WindowCondition* wanted;
    skinkit::SkinWindow* found = nullptr;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    auto* kit = skinkit::SkinWindow::FromHandle(window);
    if (kit && !kit->destroyed() && kit->definitionName() == *search->name && IsWindowVisible(window) &&
        (!*search->wanted || (*search->wanted)(*kit))) {
        search->found = kit;
        // FALSE stops EnumThreadWindows at the first match. An empty `wanted` matches any shown,
        // live window with that definition name.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

skinkit::SkinWindow* UiThread::findWindow(const std::string& name, const WindowCondition& wanted) {
    // The enumeration and the reads of the kit windows happen on the UI thread.
    return run([&] {
        WindowSearch search{&name, &wanted};
        EnumThreadWindows(threadId_, MatchWindow, reinterpret_cast<LPARAM>(&search));
        return search.found;
    });
}

bool UiThread::windowExists(const std::string& name) { return findWindow(name) != nullptr; }

skinkit::SkinWindow* UiThread::waitForWindow(const std::string& name, int timeoutMs, const WindowCondition& wanted) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (skinkit::SkinWindow* found = findWindow(name, wanted)) {
            // Lets the new window handle what it was sent before the test uses it.
            waitIdle();
            return found;
        }
        Sleep(10);
    }
    return nullptr;
}

void MoveMouse(int x, int y) {
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    // The system maps an absolute position back with floor(d * size / 65536); rounding up
    // here lands on the exact pixel.
    LONG dx = static_cast<LONG>((static_cast<long long>(x) * 65536 + width - 1) / width);
    LONG dy = static_cast<LONG>((static_cast<long long>(y) * 65536 + height - 1) / height);
    // With width 1920 and x = 100, dx = (6553600 + 1919) / 1920 = 3414, and 3414 * 1920 / 65536
    // maps back to 100. Plain division would give 3413, which maps back to 99.
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, dx, dy);
    POINT now;
    // If the cursor still ended up elsewhere, it is placed directly. A zero relative move then
    // sends input at that spot.
    if (GetCursorPos(&now) && (now.x != x || now.y != y)) {
        SetCursorPos(x, y);
        SendMouse(MOUSEEVENTF_MOVE, 0, 0);
    }
}

void LeftDown() { SendMouse(MOUSEEVENTF_LEFTDOWN); }
void LeftUp() { SendMouse(MOUSEEVENTF_LEFTUP); }
void RightDown() { SendMouse(MOUSEEVENTF_RIGHTDOWN); }
void RightUp() { SendMouse(MOUSEEVENTF_RIGHTUP); }
// A negative delta keeps its bit pattern in the DWORD, so -120 scrolls the other way.
void Wheel(int delta) { SendMouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(delta)); }

void KeyDown(WORD virtualKey) { SendKey(virtualKey, 0, 0); }
void KeyUp(WORD virtualKey) { SendKey(virtualKey, 0, KEYEVENTF_KEYUP); }
void KeyPress(WORD virtualKey) {
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void TypeText(const std::wstring& text) {
    for (wchar_t c : text) {
        // With KEYEVENTF_UNICODE the character goes in wScan and no virtual key is used, so any
        // character can be typed, one down and up pair each.
        SendKey(0, c, KEYEVENTF_UNICODE);
        SendKey(0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
    }
}

bool InputUntil(UiThread& ui, const std::function<void()>& send, const std::function<bool()>& effect, int attempts) {
    for (int i = 0; i < attempts; ++i) {
        send();
        // The effect is checked only after the UI thread has handled what the input caused.
        ui.waitIdle();
        if (effect()) return true;
    }
    return false;
}

void AltF4() {
    KeyDown(VK_MENU);
    KeyPress(VK_F4);
    KeyUp(VK_MENU);
}

skinkit::Rect ScreenRect(UiThread& ui, const skinkit::Element& element) {
    return ui.run([&] {
        RECT window;
        GetWindowRect(element.window().handle(), &window);
        // Only the part inside every ancestor shows and takes the mouse.
        skinkit::Rect visible = element.windowRect();
        for (const skinkit::Element* parent = element.parent(); parent; parent = parent->parent())
            if (parent->parent()) visible = visible.intersect(parent->windowRect());
        // Element rectangles are relative to the window, so they are shifted by the window's
        // top-left corner on the screen.
        return visible.offset(window.left, window.top);
    });
}

POINT Centre(UiThread& ui, const skinkit::Element& element) {
    skinkit::Rect r = ScreenRect(ui, element);
    // Integer division: left 10 and width 5 give x = 12.
    return {r.left + r.width / 2, r.top + r.height / 2};
}

void PressAt(UiThread& ui, POINT p) {
    MoveMouse(p.x, p.y);
    LeftDown();
    ui.waitIdle();
}

void ReleaseAt(UiThread& ui, POINT p) {
    MoveMouse(p.x, p.y);
    LeftUp();
    ui.waitIdle();
}

void ClickAt(UiThread& ui, POINT p) {
    MoveMouse(p.x, p.y);
    LeftDown();
    LeftUp();
    ui.waitIdle();
}

void Click(UiThread& ui, const skinkit::Element& element) { ClickAt(ui, Centre(ui, element)); }

void DoubleClickAt(UiThread& ui, POINT p) {
    MoveMouse(p.x, p.y);
    LeftDown();
    LeftUp();
    // Both pairs go out before waiting, so they arrive close together as one double click.
    LeftDown();
    LeftUp();
    ui.waitIdle();
}

void RightClickAt(UiThread& ui, POINT p) {
    MoveMouse(p.x, p.y);
    RightDown();
    RightUp();
    ui.waitIdle();
}

}  // namespace uitest
