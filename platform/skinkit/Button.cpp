/*
 * Paints a skin button in three layers: the hot skin picture while it is highlighted (otherwise
 * the normal one), then an optional picture centred, then the caption centred both ways.
 */
#include "platform/skinkit/Button.h"

#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

Button::Button(SkinWindow& window, const ElementDefinition& definition)
    : Element(window, definition),
      normal_(Picture::FromResource(definition.skin.normal)),
      hot_(Picture::FromResource(definition.skin.hot)),
      picture_(Picture::FromResource(definition.picture)) {}

bool Button::highlighted() const {
    Element* held = window().pressedElement();
    // The held button stays lit after the mouse leaves it; while another element is held, hovering
    // lights nothing.
    return held == this || (hovered() && held == nullptr);
}

void Button::paint(Gdiplus::Graphics& g, const Rect& where) {
    Canvas canvas = CanvasFor(g, *this);
    // Without a hot picture, the normal one shows in both states.
    const Picture* skin = highlighted() && hot_ ? hot_.get() : normal_.get();
    if (skin) DrawPicture(canvas, *skin, 0, where);
    if (picture_) {
        // Integer halving: a 50-wide area and a 21-wide picture give left + 14.
        Rect centred{where.left + (where.width - picture_->width()) / 2, where.top + (where.height - picture_->height()) / 2,
                     picture_->width(), picture_->height()};
        DrawPicture(canvas, *picture_, 0, centred);
    }
    // A copy, so the element's own style keeps its alignment.
    TextStyle style = style_;
    style.across = Align::Centre;
    style.down = Align::Centre;
    caption_.draw(g, canvas, text_, where, style);
}

}  // namespace skinkit
