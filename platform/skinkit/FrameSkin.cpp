/*
 * A frame element sized to the whole window that draws its skin picture stretched over the area
 * being painted and hands a cursor set on to its window.
 */
#include "platform/skinkit/FrameSkin.h"

#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

namespace {
// The frame's own place and size play no part: it covers the whole window.
ElementDefinition CoveringTheWindow(const SkinWindow& window, ElementDefinition definition) {
    definition.left = 0;
    definition.top = 0;
    definition.width = window.width();
    definition.height = window.height();
    return definition;
}
}  // namespace

// skin_ is null when the definition names no picture or the resource can't be decoded; paint then
// draws nothing.
FrameSkin::FrameSkin(SkinWindow& window, const ElementDefinition& definition)
    : Element(window, CoveringTheWindow(window, definition)), skin_(Picture::FromResource(definition.skin.normal)) {}

void FrameSkin::paint(Gdiplus::Graphics& g, const Rect& where) {
    if (!skin_) return;
    Canvas canvas = CanvasFor(g, *this);
    DrawPicture(canvas, *skin_, 0, where);
}

void FrameSkin::setCursorSet(const std::string& curBytes) {
    cursorSet_ = curBytes;
    window().setCursorFromBytes(curBytes);
}

}  // namespace skinkit
