#include "platform/skinkit/EditBox.h"

namespace skinkit {

EditBox::EditBox(SkinWindow& window, const ElementDefinition& definition) : Element(window, definition) {}

void EditBox::paint(Gdiplus::Graphics& g, const Rect& where) {
    Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    g.FillRectangle(&white, where.left, where.top, where.width, where.height);
    DrawText(g, text_, where, style_);
}

}  // namespace skinkit
