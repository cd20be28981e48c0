#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skinkit/Element.h"
#include "platform/skinkit/WindowDefinition.h"

namespace skinkit {

// One top-level, frameless, layered Win32 window holding a tree of windowless elements.
// It lays the tree out, paints it back to front into one premultiplied buffer presented
// with UpdateLayeredWindow, and turns mouse and keyboard input into element events.
//
// The buffer always holds the whole frame. A repaint request marks an area dirty; the
// window gathers the dirty areas into one rectangle and, once, on its own thread, clears,
// redraws and presents that rectangle alone.
//
// A window belongs to the thread that created it. requestPaint() may be called from any
// thread; everything else is for the owning thread.
class SkinWindow {
public:
    explicit SkinWindow(const WindowDefinition& definition);
    ~SkinWindow();
    SkinWindow(const SkinWindow&) = delete;
    SkinWindow& operator=(const SkinWindow&) = delete;

    static SkinWindow* FromHandle(HWND window);

    HWND handle() const { return hwnd_; }
    const std::string& definitionName() const { return definition_.name; }
    int width() const { return definition_.width; }
    int height() const { return definition_.height; }
    bool destroyed() const { return hwnd_ == nullptr; }

    // The element handle of a named element, null when there is none.
    Element* find(std::string_view name) const;
    // A named element that the definition must hold, as its kind's class.
    template <class T>
    T& get(std::string_view name) const {
        return static_cast<T&>(require(name));
    }
    Element& root() const { return *root_; }
    // Adds an element at run time (an in-place editor, say) in front of `parent`'s others.
    Element* createElement(const ElementDefinition& definition, Element* parent);
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }

    // Centres the window on the primary screen and shows it.
    void show();
    // Asks for the window's destruction; it happens once the running handler has returned.
    void close();
    // Runs `work` on the window's thread once the running handler has returned.
    void post(std::function<void()> work);

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& text);
    // The window's mouse cursor, from the bytes of a .cur file. False when they are not one.
    bool setCursorFromBytes(const std::string& curBytes);
    HCURSOR windowCursor() const { return cursor_; }
    // 0 normal, 1 centred on the screen, 2 minimised, 3 maximised.
    void setPositionSetting(int setting);
    // Lets the system move the window with the mouse until the left button is released.
    void dragWithMouse();

    // Called when the window has been destroyed (after its last message).
    std::function<void()> onDestroyed;
    // Windows asks whether the session may end; false keeps it going. Yes when unset.
    std::function<bool()> onSessionEndAsked;
    // Windows is ending the session: the process ends as soon as this returns.
    std::function<void()> onSessionEnding;

    // Safe from any thread: marks an area of the window (in its coordinates) dirty, or the
    // area where an element shows as it stands at the paint; the owning thread paints once.
    void requestPaint(const Rect& area);
    void requestPaint(const Element& element);
    // Paints the dirty area now, on the owning thread. Returns the time it took in
    // microseconds.
    long long paintNow();
    int paintCount() const { return paintCount_; }
    // What the last paint handed to the screen: the dirty area, the whole window (the first
    // paint, and after the system moved the window or a present failed), or nothing.
    Rect presentedArea() const { return presentedArea_; }
    // The frame being painted, for elements that draw many small things (the list's cells)
    // where GDI+ is too slow: a memory DC holding a top-down 32-bit DIB section of
    // premultiplied pixels, one row per window width. Only while paint() runs; flush GDI+
    // before touching it and GDI after.
    HDC bufferDc() const { return bufferDc_; }
    void* bufferPixels() const { return bufferBits_; }
    // While a paint runs, the area it redraws: nothing outside it may be touched. The whole
    // window otherwise.
    const Rect& paintingArea() const { return paintingArea_; }

    Element* hoveredElement() const { return hovered_; }
    Element* pressedElement() const { return leftPressed_; }
    Element* focusedElement() const { return focused_; }
    void setFocus(Element* element);

    // Element timers: `element->timer()` runs once, `intervalMs` after the start, unless
    // stopped first; an element that wants another tick starts its timer again.
    void startTimer(Element* element, unsigned intervalMs);
    void stopTimer(Element* element);

    // The element under a point of the window, or null.
    Element* elementAt(Point inWindow) const;

    // Kit internals: focus, hover and presses let go of elements that no longer show.
    void shownElementsChanged();

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    Element& require(std::string_view name) const;
    Rect wholeWindow() const { return {0, 0, definition_.width, definition_.height}; }
    Element* hitTest(Element* element, Point inWindow, const Rect& clip) const;
    void paintElement(Gdiplus::Graphics& g, Element* element, const Rect& clip);
    // Message handlers.
    void onPaintRequested();
    void runPostedWork(LPARAM posted);
    void onSystemPaint();
    void onTimer(WPARAM id);
    void onMouseMove(Point p);
    void onMouseLeave();
    void onLeftDown(Point p, bool doubleClick);
    void onLeftUp(Point p);
    void onRightDown(Point p);
    void onRightUp(Point p);
    void onWheel(int delta, Point screen);
    void onCaptureChanged(HWND newCapture);
    void showCursorUnderMouse();
    void onSystemMenuOpening(HMENU menu);
    bool onKeyDown(WPARAM key);
    void onLastMessage();
    void setHovered(Element* element);
    void setLeftPressed(Element* element);
    void repaintMouseState(Element* element);
    void createBuffer();
    Rect takeDirtyArea();
    void draw(const Rect& area);
    void present(const Rect& area);

    WindowDefinition definition_;
    std::atomic<HWND> hwnd_{nullptr};  // read by requestPaint from any thread
    std::unique_ptr<Element> rootOwner_;
    Element* root_ = nullptr;
    std::vector<std::unique_ptr<Element>> elements_;
    std::string caption_;

    HDC bufferDc_ = nullptr;
    HBITMAP buffer_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    void* bufferBits_ = nullptr;
    // What waits to be painted: areas, and elements whose areas are found at the paint
    // (their places may only be read on the owning thread).
    std::mutex dirtyLock_;
    Rect dirtyArea_;
    std::vector<const Element*> dirtyElements_;
    std::atomic<bool> paintPending_{false};
    Rect paintingArea_;
    // The screen holds the frame up to the last present, made with the window at this place.
    bool screenUpToDate_ = false;
    RECT presentedPlace_{};
    Rect presentedArea_;
    int paintCount_ = 0;

    Element* hovered_ = nullptr;
    Element* leftPressed_ = nullptr;
    Element* rightPressed_ = nullptr;
    Element* focused_ = nullptr;
    bool trackingLeave_ = false;
    HCURSOR cursor_ = nullptr;
    struct Timer {
        Element* element;
        unsigned intervalMs;
    };
    std::vector<Timer> timers_;  // the timer of timers_[i] has the id i + 1
};

}  // namespace skinkit
