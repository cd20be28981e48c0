#pragma once
#include "platform/skinkit/Element.h"

namespace skinkit {

// 编辑框EX: a windowless single-line editor. Its text is a code page 936 byte string.
class EditBox : public Element {
public:
    EditBox(SkinWindow& window, const ElementDefinition& definition);
    void paint(Gdiplus::Graphics& g, const Rect& where) override;
    bool focusable() const override { return true; }
    bool claimsEscape() const override { return true; }
};

}  // namespace skinkit
