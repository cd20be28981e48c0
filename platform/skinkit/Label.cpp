/*
 * Draws a text element through a cached TextPicture, in the link hot colour while hovered and not
 * pressed.
 */
#include "platform/skinkit/Label.h"

#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

Label::Label(SkinWindow& window, const ElementDefinition& definition)
    : Element(window, definition),
      pressesPassThrough_(definition.pressesPassThrough),
      linkColours_(definition.linkColours),
      linkHotColour_(definition.linkHotColour) {}

Colour Label::currentColour() const {
    if (linkColours_ && hovered() && !pressed()) return linkHotColour_;
    return style_.colour;
}

void Label::paint(Gdiplus::Graphics& g, const Rect& where) {
    if (text_.empty()) return;
    TextStyle style = style_;
    // A copy takes the colour, leaving style_ as set; TextPicture compares colour too, so a hover
    // change renders the text again.
    style.colour = currentColour();
    Canvas canvas = CanvasFor(g, *this);
    picture_.draw(g, canvas, text_, where, style);
}

}  // namespace skinkit
