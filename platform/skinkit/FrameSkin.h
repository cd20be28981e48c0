#pragma once
#include "platform/skinkit/Element.h"

namespace skinkit {

// 窗口EX: draws the whole window from its skin picture, per-pixel alpha included. Its own
// place and size play no part, and it takes no mouse input.
class FrameSkin : public Element {
public:
    FrameSkin(SkinWindow& window, const ElementDefinition& definition);
    void paint(Gdiplus::Graphics& g, const Rect& where) override;
    bool takesMouse() const override { return false; }

    // The cursor set (a .cur file's bytes) that the frame shows over the window.
    void setCursorSet(const std::string& curBytes);
    const std::string& cursorSet() const { return cursorSet_; }

private:
    std::shared_ptr<Picture> skin_;
    std::string cursorSet_;
};

}  // namespace skinkit
