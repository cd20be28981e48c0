#include "platform/skinkit/EditBox.h"

namespace skinkit {

EditBox::EditBox(SkinWindow& window, const ElementDefinition& definition) : Element(window, definition) {}

void EditBox::paint(Gdiplus::Graphics& g, const Rect& where) {
    Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    g.FillRectangle(&white, where.left, where.top, where.width, where.height);
    DrawText(g, text_, where, style_);
}

void EditBox::setText(const std::string& text) { Element::setText(text); }

void EditBox::selectAll() {}

void EditBox::focusChanged(bool focused) {
    if (!focused && onFocusLost) onFocusLost();
}

bool EditBox::keyDown(UINT virtualKey) {
    if (virtualKey == VK_RETURN && onEnter) {
        onEnter();
        return true;
    }
    if (virtualKey == VK_ESCAPE) {
        if (onEscape) onEscape();
        return true;
    }
    return false;
}

}  // namespace skinkit
