#include "platform/skinkit/SkinWindow.h"

#include <windowsx.h>
#include <imm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <utility>

#include "platform/skinkit/ElementFactory.h"
#include "platform/skinkit/FrameSkin.h"

namespace skinkit {

namespace {

constexpr wchar_t kWindowClass[] = L"SkinKitWindow";
constexpr UINT kPaintMessage = WM_APP + 0x101;
constexpr UINT kCloseMessage = WM_APP + 0x102;
constexpr UINT kPostedWorkMessage = WM_APP + 0x103;
// Element timers have the ids 1, 2, ...; the deferred paint has one far above them.
constexpr UINT_PTR kDeferredPaintTimer = 0x7FFF0000;

// Until CreateWindowEx returns, messages go to the system's default handling; the
// window's own procedure is installed right after, when the window knows its handle.
LRESULT CALLBACK CreationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterWindowClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = CreationProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.lpszClassName = kWindowClass;
    RegisterClassExW(&cls);
    registered = true;
}

// The root covers the whole window and takes no input of its own.
class RootElement : public Element {
public:
    using Element::Element;
    bool takesMouse() const override { return false; }
};

// A .cur file holds a directory entry with the hotspot and the image; the system wants
// the hotspot followed by the image.
HCURSOR CursorFromFileBytes(const std::string& bytes) {
    if (bytes.size() < 22) return nullptr;
    auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                                             static_cast<unsigned char>(bytes[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (u16(0) != 0 || u16(2) != 2 || u16(4) < 1) return nullptr;
    unsigned hotX = u16(10), hotY = u16(12), size = u32(14), offset = u32(18);
    if (offset > bytes.size() || size > bytes.size() - offset) return nullptr;
    std::string image(4, '\0');
    image[0] = static_cast<char>(hotX & 0xFF);
    image[1] = static_cast<char>(hotX >> 8);
    image[2] = static_cast<char>(hotY & 0xFF);
    image[3] = static_cast<char>(hotY >> 8);
    image.append(bytes, offset, size);
    return reinterpret_cast<HCURSOR>(CreateIconFromResourceEx(reinterpret_cast<PBYTE>(image.data()),
                                                              static_cast<DWORD>(image.size()), FALSE, 0x00030000,
                                                              0, 0, LR_DEFAULTCOLOR));
}

}  // namespace

SkinWindow::SkinWindow(const WindowDefinition& definition) : definition_(definition), paintingArea_(wholeWindow()) {
    EnsureGdiplus();
    RegisterWindowClass();

    ElementDefinition rootDefinition;
    rootDefinition.name = "";
    rootDefinition.width = definition.width;
    rootDefinition.height = definition.height;
    rootOwner_ = std::make_unique<RootElement>(*this, rootDefinition);
    root_ = rootOwner_.get();

    for (const ElementDefinition& item : definition.elements)
        createElement(item, item.parent.empty() ? root_ : find(item.parent));

    // A window without a taskbar button would have nothing to bring it back once minimised:
    // it cannot be minimised, and its system menu offers no more than Move and Close (see
    // WM_INITMENUPOPUP).
    DWORD style = WS_POPUP | WS_SYSMENU | (definition.taskbarButton ? WS_MINIMIZEBOX : 0);
    DWORD exStyle = WS_EX_LAYERED | (definition.topmost ? WS_EX_TOPMOST : 0) |
                    (definition.taskbarButton ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW);
    hwnd_ = CreateWindowExW(exStyle, kWindowClass, L"", style, 0, 0, definition.width, definition.height, nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinWindow::WindowProc));
    createBuffer();
    requestPaint(wholeWindow());
    for (size_t i = 0; i < timers_.size(); ++i)
        if (timers_[i].element) SetTimer(hwnd_, i + 1, timers_[i].intervalMs, nullptr);
}

SkinWindow::~SkinWindow() {
    if (hwnd_) {
        HWND window = hwnd_;
        DestroyWindow(window);
    }
    timers_.clear();
    elements_.clear();
    if (bufferDc_) {
        SelectObject(bufferDc_, previousBitmap_);
        DeleteDC(bufferDc_);
    }
    if (buffer_) DeleteObject(buffer_);
}

SkinWindow* SkinWindow::FromHandle(HWND window) {
    wchar_t className[64] = {};
    if (!window || !GetClassNameW(window, className, 64) || wcscmp(className, kWindowClass) != 0) return nullptr;
    return reinterpret_cast<SkinWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

Element* SkinWindow::find(std::string_view name) const {
    for (const auto& e : elements_)
        if (e->name() == name) return e.get();
    return nullptr;
}

Element* SkinWindow::createElement(const ElementDefinition& definition, Element* parent) {
    if (!parent) parent = root_;
    auto element = CreateElement(*this, definition);
    element->parent_ = parent;
    parent->children_.push_back(element.get());
    elements_.push_back(std::move(element));
    requestPaint(*elements_.back());
    return elements_.back().get();
}

Element& SkinWindow::require(std::string_view name) const {
    Element* found = find(name);
    if (!found) {
        // A definition without an element that the program relies on is a build fault.
        std::fprintf(stderr, "window definition %s lacks element %.*s\n", definition_.name.c_str(),
                     static_cast<int>(name.size()), name.data());
        std::abort();
    }
    return *found;
}

void SkinWindow::createBuffer() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = definition_.width;
    info.bmiHeader.biHeight = -definition_.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    bufferDc_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    buffer_ = CreateDIBSection(bufferDc_, &info, DIB_RGB_COLORS, &bufferBits_, nullptr, 0);
    previousBitmap_ = SelectObject(bufferDc_, buffer_);
}

void SkinWindow::show() {
    int x = (GetSystemMetrics(SM_CXSCREEN) - definition_.width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - definition_.height) / 2;
    SetWindowPos(hwnd_, nullptr, x, y, definition_.width, definition_.height, SWP_NOZORDER | SWP_NOACTIVATE);
    paintNow();
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetFocus(hwnd_);
}

void SkinWindow::close() {
    if (hwnd_) PostMessageW(hwnd_, kCloseMessage, 0, 0);
}

void SkinWindow::post(std::function<void()> work) {
    auto* posted = new std::function<void()>(std::move(work));
    if (!hwnd_ || !PostMessageW(hwnd_, kPostedWorkMessage, 0, reinterpret_cast<LPARAM>(posted))) delete posted;
}

void SkinWindow::setCaption(const std::string& text) {
    caption_ = text;
    if (hwnd_) SetWindowTextW(hwnd_, Wide(text).c_str());
}

bool SkinWindow::setCursorFromBytes(const std::string& curBytes) {
    HCURSOR cursor = CursorFromFileBytes(curBytes);
    if (!cursor) return false;
    HCURSOR previous = cursor_;
    cursor_ = cursor;
    POINT p;
    GetCursorPos(&p);
    if (hwnd_ && WindowFromPoint(p) == hwnd_) SetCursor(cursor_);
    if (previous) DestroyCursor(previous);
    return true;
}

void SkinWindow::setPositionSetting(int setting) {
    switch (setting) {
        case 0: ShowWindow(hwnd_, SW_RESTORE); break;
        case 1: show(); break;
        case 2: ShowWindow(hwnd_, SW_MINIMIZE); break;
        case 3: ShowWindow(hwnd_, SW_MAXIMIZE); break;
        default: break;
    }
}

void SkinWindow::dragWithMouse() {
    // The system's move loop takes the mouse; the press that started it ends here.
    setLeftPressed(nullptr);
    ReleaseCapture();
    SendMessageA(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void SkinWindow::requestPaint(const Rect& area) {
    if (area.empty()) return;
    {
        std::lock_guard<std::mutex> guard(dirtyLock_);
        dirtyArea_ = dirtyArea_.united(area);
    }
    HWND window = hwnd_;
    if (window && !paintPending_.exchange(true)) PostMessageW(window, kPaintMessage, 0, 0);
}

void SkinWindow::requestPaint(const Element& element) {
    {
        std::lock_guard<std::mutex> guard(dirtyLock_);
        if (std::find(dirtyElements_.begin(), dirtyElements_.end(), &element) == dirtyElements_.end())
            dirtyElements_.push_back(&element);
    }
    HWND window = hwnd_;
    if (window && !paintPending_.exchange(true)) PostMessageW(window, kPaintMessage, 0, 0);
}

// What has been asked for since the last paint, in one rectangle inside the window. What
// is asked for from now on waits for the next paint.
Rect SkinWindow::takeDirtyArea() {
    Rect area;
    std::vector<const Element*> elements;
    {
        std::lock_guard<std::mutex> guard(dirtyLock_);
        area = std::exchange(dirtyArea_, Rect{});
        elements.swap(dirtyElements_);
    }
    for (const Element* element : elements) area = area.united(element->shownArea());
    return area.intersect(wholeWindow());
}

void SkinWindow::paintElement(Gdiplus::Graphics& g, Element* element, const Rect& clip) {
    if (!element->visible()) return;
    Rect where = element->windowRect();
    Rect visible = where.intersect(clip);
    if (visible.empty() && element != root_) return;
    g.SetClip(Gdiplus::Rect(visible.left, visible.top, visible.width, visible.height));
    element->paint(g, where);
    for (Element* child : element->children()) {
        if (child->page() != 0 && !element->showsPage(child->page())) continue;
        paintElement(g, child, visible);
    }
}

// Posted messages are taken before mouse and keyboard input: while a load asks for a repaint
// with every batch, painting at each request would hold input back until the load ends.
// With input waiting, the paint goes to a timer, which comes after the input.
void SkinWindow::onPaintRequested() {
    if (!paintPending_) return;
    if (HIWORD(GetQueueStatus(QS_INPUT))) SetTimer(hwnd_, kDeferredPaintTimer, 0, nullptr);
    else paintNow();
}

long long SkinWindow::paintNow() {
    // Cleared before the dirty area is taken: a request made meanwhile posts another paint.
    paintPending_ = false;
    if (!hwnd_) return 0;
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceCounter(&start);
    Rect area = takeDirtyArea();
    if (!area.empty()) draw(area);
    present(area);
    ++paintCount_;
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    return (end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart;
}

// Clears `area` and draws the elements into it, back to front, each clipped to it; the rest
// of the buffer keeps the frame it holds.
void SkinWindow::draw(const Rect& area) {
    auto* pixels = static_cast<std::uint32_t*>(bufferBits_);
    for (int y = area.top; y < area.bottom(); ++y)
        std::fill_n(pixels + static_cast<size_t>(y) * definition_.width + area.left, area.width, 0u);
    paintingArea_ = area;
    {
        Gdiplus::Bitmap canvas(definition_.width, definition_.height, definition_.width * 4, PixelFormat32bppPARGB,
                               static_cast<BYTE*>(bufferBits_));
        Gdiplus::Graphics g(&canvas);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        paintElement(g, root_, area);
    }
    paintingArea_ = wholeWindow();
}

// Under Wine a present costs over 2 ms however little it covers, and more the more it
// covers: only the area just drawn goes, and nothing when none was. After the system has
// moved, sized or minimised the window, or when a present failed, the whole frame goes
// again, so that the screen never keeps a part of an older one.
void SkinWindow::present(const Rect& area) {
    RECT place{};
    GetWindowRect(hwnd_, &place);
    bool whole = !screenUpToDate_ || !EqualRect(&place, &presentedPlace_);
    presentedArea_ = whole ? wholeWindow() : area;
    if (presentedArea_.empty()) return;
    POINT origin{0, 0};
    SIZE size{definition_.width, definition_.height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    RECT dirty{area.left, area.top, area.right(), area.bottom()};
    UPDATELAYEREDWINDOWINFO info{};
    info.cbSize = sizeof info;
    info.psize = &size;
    info.hdcSrc = bufferDc_;
    info.pptSrc = &origin;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = whole ? nullptr : &dirty;
    screenUpToDate_ = UpdateLayeredWindowIndirect(hwnd_, &info) != FALSE;
    if (screenUpToDate_) GetWindowRect(hwnd_, &presentedPlace_);
    else presentedArea_ = {};  // what the screen shows is unknown: the next present is whole
}

Element* SkinWindow::hitTest(Element* element, Point p, const Rect& clip) const {
    if (!element->visible()) return nullptr;
    Rect where = element->windowRect().intersect(clip);
    if (element != root_ && !where.contains(p)) return nullptr;
    const auto& children = element->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Element* child = *it;
        if (child->page() != 0 && !element->showsPage(child->page())) continue;
        if (Element* hit = hitTest(child, p, where)) return hit;
    }
    return element->takesMouse() ? element : nullptr;
}

Element* SkinWindow::elementAt(Point p) const {
    return hitTest(root_, p, {0, 0, definition_.width, definition_.height});
}

void SkinWindow::shownElementsChanged() {
    if (focused_ && !focused_->isShown()) setFocus(nullptr);
    if (hovered_ && !hovered_->isShown()) setHovered(nullptr);
    if (leftPressed_ && !leftPressed_->isShown()) setLeftPressed(nullptr);
    if (rightPressed_ && !rightPressed_->isShown()) rightPressed_ = nullptr;
}

void SkinWindow::setFocus(Element* element) {
    if (element && !element->focusable()) element = nullptr;
    if (focused_ == element) return;
    Element* previous = focused_;
    focused_ = element;
    if (previous) previous->focusChanged(false);
    if (focused_) focused_->focusChanged(true);
}

void SkinWindow::startTimer(Element* element, unsigned intervalMs) {
    auto byElement = [element](const Timer& t) { return t.element == element; };
    auto it = std::find_if(timers_.begin(), timers_.end(), byElement);
    if (it == timers_.end()) it = std::find_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.element; });
    if (it == timers_.end()) it = timers_.insert(timers_.end(), Timer{});
    *it = {element, intervalMs};
    // Elements made with the window start their timers before it exists; those are set
    // once it does.
    if (hwnd_) SetTimer(hwnd_, static_cast<UINT_PTR>(it - timers_.begin()) + 1, intervalMs, nullptr);
}

void SkinWindow::stopTimer(Element* element) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [element](const Timer& t) { return t.element == element; });
    if (it == timers_.end()) return;
    if (hwnd_) KillTimer(hwnd_, static_cast<UINT_PTR>(it - timers_.begin()) + 1);
    it->element = nullptr;
}

void SkinWindow::setHovered(Element* element) {
    if (hovered_ == element) return;
    Element* previous = hovered_;
    hovered_ = element;
    repaintMouseState(previous);
    repaintMouseState(hovered_);
    if (previous) previous->mouseLeave();
    if (hovered_) hovered_->mouseEnter();
}

void SkinWindow::setLeftPressed(Element* element) {
    if (leftPressed_ == element) return;
    repaintMouseState(leftPressed_);
    repaintMouseState(element);
    repaintMouseState(hovered_);  // a button looks hovered only while nothing is held
    leftPressed_ = element;
}

void SkinWindow::repaintMouseState(Element* element) {
    if (element && element->showsMouseState()) element->invalidate();
}

void SkinWindow::onMouseMove(Point p) {
    if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    setHovered(elementAt(p));
    Element* target = leftPressed_ ? leftPressed_ : rightPressed_ ? rightPressed_ : hovered_;
    if (target) target->mouseMove(target->toLocal(p));
}

void SkinWindow::onLeftDown(Point p, bool doubleClick) {
    Element* target = elementAt(p);
    setHovered(target);
    setFocus(target);
    if (!target) return;
    setLeftPressed(target);
    SetCapture(hwnd_);
    target->leftPress(target->toLocal(p));
    if (doubleClick) target->leftDoubleClick(target->toLocal(p));
    if (target->onPress) {
        target->onPress(p);
        // A press handler may have run the system's move loop, which took the release.
        if (!(GetKeyState(VK_LBUTTON) & 0x8000) && leftPressed_ == target) {
            setLeftPressed(nullptr);
            ReleaseCapture();
        }
    }
}

void SkinWindow::onLeftUp(Point p) {
    Element* pressed = leftPressed_;
    setLeftPressed(nullptr);
    if (GetCapture() == hwnd_) ReleaseCapture();
    Element* over = elementAt(p);
    if (pressed) pressed->leftRelease(pressed->toLocal(p), over == pressed);
    if (over && over->onReleaseOver) over->onReleaseOver(p, pressed);
    if (over && over == pressed && over->onClick) over->onClick();
}

void SkinWindow::onRightDown(Point p) {
    Element* target = elementAt(p);
    if (!target) return;
    rightPressed_ = target;
    SetCapture(hwnd_);
    target->rightPress(target->toLocal(p));
}

void SkinWindow::onRightUp(Point p) {
    Element* pressed = rightPressed_;
    rightPressed_ = nullptr;
    if (GetCapture() == hwnd_ && !leftPressed_) ReleaseCapture();
    if (pressed) pressed->rightRelease(pressed->toLocal(p), elementAt(p) == pressed);
}

void SkinWindow::onWheel(int delta, Point screen) {
    POINT client{screen.x, screen.y};
    ScreenToClient(hwnd_, &client);
    Point p{client.x, client.y};
    for (Element* e = elementAt(p); e; e = e->parent())
        if (e->isShown() && e->wheel(delta, e->toLocal(p))) return;
}

bool SkinWindow::onKeyDown(WPARAM key) {
    if (focused_ && focused_->keyDown(static_cast<UINT>(key))) return true;
    if (key == VK_ESCAPE && definition_.escCloses && !(focused_ && focused_->claimsEscape())) {
        close();
        return true;
    }
    return key == VK_ESCAPE || key == VK_RETURN;
}

LRESULT CALLBACK SkinWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* window = reinterpret_cast<SkinWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
    return window->handle(message, wParam, lParam);
}

LRESULT SkinWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = hwnd_;  // gone once WM_NCDESTROY has been handled
    Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case kPaintMessage:
            onPaintRequested();
            return 0;
        case kCloseMessage:
            DestroyWindow(hwnd);
            return 0;
        case kPostedWorkMessage:
            runPostedWork(lParam);
            return 0;
        case WM_PAINT:
            onSystemPaint();
            return 0;
        case WM_TIMER:
            onTimer(wParam);
            return 0;
        case WM_MOUSEMOVE:
            onMouseMove(p);
            return 0;
        case WM_MOUSELEAVE:
            onMouseLeave();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            onLeftDown(p, message == WM_LBUTTONDBLCLK);
            return 0;
        case WM_LBUTTONUP:
            onLeftUp(p);
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            onRightDown(p);
            return 0;
        case WM_RBUTTONUP:
            onRightUp(p);
            return 0;
        case WM_CAPTURECHANGED:
            onCaptureChanged(reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_MOUSEWHEEL:
            onWheel(GET_WHEEL_DELTA_WPARAM(wParam), p);
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) != HTCLIENT) break;
            showCursorUnderMouse();
            return TRUE;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE && !definition_.taskbarButton) return 0;
            break;
        case WM_INITMENUPOPUP:
            if (HIWORD(lParam)) onSystemMenuOpening(reinterpret_cast<HMENU>(wParam));
            break;
        case WM_KEYDOWN:
            if (onKeyDown(wParam)) return 0;
            break;
        case WM_CHAR:
            if (focused_) focused_->character(static_cast<wchar_t>(wParam));
            return 0;
        case WM_IME_STARTCOMPOSITION:
        case WM_IME_COMPOSITION:
        case WM_IME_ENDCOMPOSITION:
        case WM_IME_CHAR:
        case WM_IME_NOTIFY:
        case WM_IME_SETCONTEXT: {
            LRESULT result = 0;
            if (focused_ && focused_->imeMessage(message, wParam, lParam, result)) return result;
            break;
        }
        case WM_KILLFOCUS:
            setFocus(nullptr);
            break;
        case WM_QUERYENDSESSION:
            return !onSessionEndAsked || onSessionEndAsked();
        case WM_ENDSESSION:
            if (wParam && onSessionEnding) onSessionEnding();
            return 0;
        case WM_NCDESTROY:
            onLastMessage();
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void SkinWindow::runPostedWork(LPARAM posted) {
    std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(posted));
    (*work)();
}

// The frame reaches the screen through UpdateLayeredWindow; the system's paint only needs
// its area marked as painted.
void SkinWindow::onSystemPaint() {
    PAINTSTRUCT ps;
    BeginPaint(hwnd_, &ps);
    EndPaint(hwnd_, &ps);
}

void SkinWindow::onTimer(WPARAM id) {
    KillTimer(hwnd_, id);
    if (id == kDeferredPaintTimer) {
        if (paintPending_) paintNow();
        return;
    }
    size_t index = static_cast<size_t>(id) - 1;
    if (index < timers_.size() && timers_[index].element) timers_[index].element->timer();
}

void SkinWindow::onMouseLeave() {
    trackingLeave_ = false;
    if (!leftPressed_ && !rightPressed_) setHovered(nullptr);
}

void SkinWindow::onCaptureChanged(HWND newCapture) {
    if (newCapture == hwnd_) return;
    // The presses end without a release: whatever showed them held repaints.
    for (Element* held : {leftPressed_, rightPressed_})
        if (held) held->invalidate();
    setLeftPressed(nullptr);
    rightPressed_ = nullptr;
}

void SkinWindow::showCursorUnderMouse() {
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(hwnd_, &cursor);
    Element* under = elementAt({cursor.x, cursor.y});
    HCURSOR shown = under && under->cursor() ? under->cursor() : cursor_;
    SetCursor(shown ? shown : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

// The system menu is trimmed as it opens: changed any earlier, before the window has been
// shown, Wine fails with an X error when the program ends. Everything but Move and Close
// goes, Wine's own "About Wine" included.
void SkinWindow::onSystemMenuOpening(HMENU menu) {
    if (definition_.taskbarButton) return;
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
        UINT command = GetMenuItemID(menu, i);
        if (command != SC_MOVE && command != SC_CLOSE) DeleteMenu(menu, i, MF_BYPOSITION);
    }
    InsertMenuW(menu, SC_CLOSE, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
}

void SkinWindow::onLastMessage() {
    HWND hwnd = hwnd_;
    for (Timer& t : timers_) t.element = nullptr;
    hwnd_ = nullptr;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    auto destroyed = onDestroyed;
    if (destroyed) destroyed();
}

}  // namespace skinkit
