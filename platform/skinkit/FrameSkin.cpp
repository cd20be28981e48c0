#include "platform/skinkit/FrameSkin.h"

#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

FrameSkin::FrameSkin(SkinWindow& window, const ElementDefinition& definition)
    : Element(window, definition), skin_(Picture::FromResource(definition.skin.normal)) {}

void FrameSkin::paint(Gdiplus::Graphics& g, const Rect&) {
    if (!skin_) return;
    RECT client;
    GetClientRect(window().handle(), &client);
    DrawPicture(g, *skin_, 0, {0, 0, client.right, client.bottom});
}

void FrameSkin::setCursorSet(const std::string& curBytes) {
    cursorSet_ = curBytes;
    window().setCursorFromBytes(curBytes);
}

}  // namespace skinkit
