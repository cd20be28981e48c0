#include "platform/skinkit/Element.h"

#include <algorithm>

#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

Element::Element(SkinWindow& window, const ElementDefinition& definition)
    : text_(definition.text),
      style_{definition.fontFace, definition.fontSize, definition.textColour, definition.across, definition.down,
             definition.wrap},
      window_(window),
      name_(definition.name),
      kind_(definition.kind),
      page_(definition.page),
      bounds_{definition.left, definition.top, definition.width, definition.height},
      visible_(definition.visible) {}

void Element::setLeft(int left) {
    bounds_.left = left;
    invalidate();
}
void Element::setTop(int top) {
    bounds_.top = top;
    invalidate();
}
void Element::setWidth(int width) {
    bounds_.width = width;
    invalidate();
}
void Element::setHeight(int height) {
    bounds_.height = height;
    invalidate();
}

Rect Element::windowRect() const {
    Rect r = bounds_;
    for (const Element* p = parent_; p; p = p->parent_) r = r.offset(p->bounds_.left, p->bounds_.top);
    return r;
}

Point Element::toLocal(Point inWindow) const {
    Rect r = windowRect();
    return {inWindow.x - r.left, inWindow.y - r.top};
}

void Element::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    window_.shownElementsChanged();
    invalidate();
}

bool Element::isShown() const {
    for (const Element* e = this; e; e = e->parent_) {
        if (!e->visible_) return false;
        if (e->page_ != 0 && e->parent_ && !e->parent_->showsPage(e->page_)) return false;
    }
    return true;
}

void Element::setText(const std::string& text) {
    text_ = text;
    invalidate();
}

void Element::invalidate() const { window_.requestPaint(); }

bool Element::hovered() const { return window_.hoveredElement() == this; }
bool Element::pressed() const { return window_.pressedElement() == this; }

int ReparentElement(Element* child, Element* newParent, int x, int y) {
    if (!child || !newParent || child == newParent) return 0;
    if (&child->window_ != &newParent->window_) return 0;
    if (!child->parent_) return 0;  // the window's root
    if (child->parent_ == newParent) return 0;
    for (Element* p = newParent; p; p = p->parent_)
        if (p == child) return 0;

    auto& siblings = child->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    child->parent_ = newParent;
    child->page_ = 0;
    newParent->children_.push_back(child);
    child->bounds_.left = x;
    child->bounds_.top = y;
    child->invalidate();
    return 1;
}

}  // namespace skinkit
