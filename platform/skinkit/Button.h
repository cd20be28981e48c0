#pragma once
#include "platform/skinkit/Element.h"

namespace skinkit {

// 按钮EX: a caption over a two-picture skin; the second picture shows while the mouse is
// over the button or while the left button is held on it. An optional picture is drawn
// centred on top of the skin.
class Button : public Element {
public:
    Button(SkinWindow& window, const ElementDefinition& definition);
    void paint(Gdiplus::Graphics& g, const Rect& where) override;
    bool showsMouseState() const override { return true; }

    bool highlighted() const;

private:
    std::shared_ptr<Picture> normal_;
    std::shared_ptr<Picture> hot_;
    std::shared_ptr<Picture> picture_;
    TextPicture caption_;
};

}  // namespace skinkit
