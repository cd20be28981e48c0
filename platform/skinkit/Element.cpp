/*
 * Keeps an element's geometry, visibility and place in the tree, and turns each change into
 * repaint requests to its window. Moves, resizes, hiding and reparenting all go through
 * changePlace, which repaints the area shown before the change and then the element as it stands
 * after. Window coordinates come from summing the offsets of the parents, and the shown area is
 * that rectangle clipped to every ancestor.
 */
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

template <class Change>
void Element::changePlace(Change&& change) {
    // The old shown area has to be taken before `change` runs, because afterwards it can no longer
    // be computed; invalidate() then covers the new place when the window paints.
    window_.requestPaint(shownArea());
    change();
    invalidate();
}

void Element::setLeft(int left) {
    if (left != bounds_.left) changePlace([&] { bounds_.left = left; });
}
void Element::setTop(int top) {
    if (top != bounds_.top) changePlace([&] { bounds_.top = top; });
}
void Element::setWidth(int width) {
    if (width != bounds_.width) changePlace([&] { bounds_.width = width; });
}
void Element::setHeight(int height) {
    if (height != bounds_.height) changePlace([&] { bounds_.height = height; });
}

Rect Element::windowRect() const {
    Rect r = bounds_;
    // Each ancestor's offset is added: an element at (5, 5) inside a parent at (10, 20), which
    // sits in a root at (0, 0), lands at (15, 25).
    for (const Element* p = parent_; p; p = p->parent_) r = r.offset(p->bounds_.left, p->bounds_.top);
    return r;
}

Point Element::toLocal(Point inWindow) const {
    Rect r = windowRect();
    return {inWindow.x - r.left, inWindow.y - r.top};
}

void Element::setVisible(bool visible) {
    if (visible_ == visible) return;
    changePlace([&] { visible_ = visible; });
    window_.shownElementsChanged();
}

bool Element::isShown() const {
    for (const Element* e = this; e; e = e->parent_) {
        if (!e->visible_) return false;
        // Page 0 means the element belongs to no page; any other page hides it while its parent
        // does not show that page.
        if (e->page_ != 0 && e->parent_ && !e->parent_->showsPage(e->page_)) return false;
    }
    return true;
}

Rect Element::shownArea() const {
    if (!isShown()) return {};
    Rect area = windowRect();
    // Clipping to each ancestor in turn yields the part that is actually drawn, since children are
    // clipped to their parents.
    for (const Element* p = parent_; p; p = p->parent_) area = area.intersect(p->windowRect());
    return area;
}

void Element::setText(const std::string& text) {
    text_ = text;
    invalidate();
}

void Element::invalidate() const { window_.requestPaint(*this); }

void Element::invalidate(const Rect& part) const {
    Rect mine = windowRect();
    window_.requestPaint(part.offset(mine.left, mine.top).intersect(shownArea()));
}

bool Element::hovered() const { return window_.hoveredElement() == this; }
bool Element::pressed() const { return window_.pressedElement() == this; }

int ReparentElement(Element* child, Element* newParent, int x, int y) {
    if (!child || !newParent || child == newParent) return 0;
    if (&child->window_ != &newParent->window_) return 0;
    if (!child->parent_) return 0;  // the window's root
    if (child->parent_ == newParent) return 0;
    // Walking up from the new parent refuses a move into the child's own subtree, which would
    // otherwise turn the tree into a cycle.
    for (Element* p = newParent; p; p = p->parent_)
        if (p == child) return 0;

    child->changePlace([&] {
        auto& siblings = child->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
        child->parent_ = newParent;
        // The old page number refers to the old parent's pages, so the moved child starts on no
        // page.
        child->page_ = 0;
        newParent->children_.push_back(child);
        child->bounds_.left = x;
        child->bounds_.top = y;
    });
    return 1;
}

}  // namespace skinkit
