#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/skinkit/Geometry.h"
#include "platform/skinkit/Graphics.h"
#include "platform/skinkit/WindowDefinition.h"

namespace skinkit {

class SkinWindow;

// A windowless element of a kit window. Elements form a tree under the window's root;
// each stands in its parent's coordinates, is drawn over its parent and clipped to it.
// Its address is its element handle.
class Element {
public:
    Element(SkinWindow& window, const ElementDefinition& definition);
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& name() const { return name_; }
    ElementKind kind() const { return kind_; }
    SkinWindow& window() const { return window_; }
    Element* parent() const { return parent_; }
    const std::vector<Element*>& children() const { return children_; }
    int page() const { return page_; }

    // Geometry, in the parent's coordinates. Changing it (UI thread only) repaints the place
    // the element showed and the place it shows.
    int left() const { return bounds_.left; }
    int top() const { return bounds_.top; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }
    const Rect& bounds() const { return bounds_; }
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    Rect windowRect() const;  // in the window's coordinates
    Point toLocal(Point inWindow) const;

    bool visible() const { return visible_; }
    void setVisible(bool visible);  // UI thread only, as the geometry
    // Visible, on the current page of a tab control parent, and every ancestor shown.
    bool isShown() const;
    // Where the element shows in the window: its window rectangle clipped to its ancestors'
    // (nothing of it is drawn outside them); empty when it is not shown.
    Rect shownArea() const;

    const std::string& text() const { return text_; }
    virtual void setText(const std::string& text);
    const TextStyle& textStyle() const { return style_; }

    // Events the program binds. A click is a left press and release on the same element;
    // a press is the left button going down on it; a release-over is the left button
    // coming up over it, wherever the press began (`pressed` is the element that took it).
    std::function<void()> onClick;
    std::function<void(Point)> onPress;
    std::function<void(Point, Element* pressed)> onReleaseOver;

    // Asks for a repaint of the element's shown area, as it stands when the window paints.
    // Safe from any thread.
    void invalidate() const;
    // Asks for a repaint of a part of the element, in its own coordinates, where it shows now.
    // UI thread only, as the geometry.
    void invalidate(const Rect& part) const;

    // --- What the window calls. Points are in the element's own coordinates. ---
    virtual void paint(Gdiplus::Graphics& g, const Rect& where) {
        (void)g;
        (void)where;
    }
    virtual bool takesMouse() const { return true; }
    virtual void mouseEnter() {}
    virtual void mouseLeave() {}
    virtual void mouseMove(Point) {}
    virtual void leftPress(Point) {}
    virtual void leftDoubleClick(Point) {}
    virtual void leftRelease(Point, bool /*releasedOverThis*/) {}
    virtual void rightPress(Point) {}
    virtual void rightRelease(Point, bool /*releasedOverThis*/) {}
    virtual bool wheel(int delta, Point) {
        (void)delta;
        return false;
    }
    virtual bool focusable() const { return false; }
    virtual void focusChanged(bool focused) { (void)focused; }
    virtual bool keyDown(UINT virtualKey) {
        (void)virtualKey;
        return false;
    }
    virtual void character(wchar_t) {}
    // IME messages reach the focused element first; true when it handled the message.
    virtual bool imeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        (void)message, (void)wParam, (void)lParam, (void)result;
        return false;
    }
    virtual bool claimsEscape() const { return false; }
    // Looks different while the mouse is over it or holds it: the window repaints it when
    // that changes.
    virtual bool showsMouseState() const { return false; }
    virtual HCURSOR cursor() const { return nullptr; }  // null: the window's cursor
    // A timer that the element started through its window has fired.
    virtual void timer() {}
    // Containers with pages (the tab control) tell whether a child's page is showing.
    virtual bool showsPage(int page) const {
        (void)page;
        return true;
    }

    bool hovered() const;
    bool pressed() const;  // holds the left button

protected:
    std::string text_;
    TextStyle style_;

private:
    friend class SkinWindow;
    friend int ReparentElement(Element* child, Element* newParent, int x, int y);

    // Runs `change`, which moves, shows or hides the element, and repaints where it showed
    // before and where it shows after.
    template <class Change>
    void changePlace(Change&& change);

    SkinWindow& window_;
    std::string name_;
    ElementKind kind_;
    Element* parent_ = nullptr;
    std::vector<Element*> children_;
    int page_ = 0;
    Rect bounds_;
    bool visible_ = true;
};

// Moves `child` (with its own children) into `newParent` at (x, y) in the new parent's
// coordinates, in front of the new parent's other children. Returns 1 when done and 0
// when refused: the same element twice, a missing element, elements of two windows, the
// window's root as the child, a child already in that parent, or a parent inside the child.
int ReparentElement(Element* child, Element* newParent, int x, int y);

}  // namespace skinkit
