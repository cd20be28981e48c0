#pragma once
#include "platform/skinkit/Element.h"

namespace skinkit {

// 标签EX: text with a font, colour and alignment, wrapped at the label's width when asked.
// With link colours, the text takes the hot colour while the mouse is over the label,
// except while the left button is held down on it. A label can let presses pass through
// to whatever lies under it.
class Label : public Element {
public:
    Label(SkinWindow& window, const ElementDefinition& definition);
    void paint(Gdiplus::Graphics& g, const Rect& where) override;
    bool takesMouse() const override { return !pressesPassThrough_; }
    bool showsMouseState() const override { return linkColours_; }

    Colour currentColour() const;

private:
    bool pressesPassThrough_;
    bool linkColours_;
    Colour linkHotColour_;
    TextPicture picture_;  // the text as last drawn
};

}  // namespace skinkit
