#pragma once
#include "platform/skinkit/Element.h"

namespace skinkit {

// 图片框EX: a PNG, JPEG or animated GIF picture, stretched to the box or kept in
// proportion. Without a picture (the skin "透明") it draws nothing of its own.
class PictureBox : public Element {
public:
    PictureBox(SkinWindow& window, const ElementDefinition& definition);
    ~PictureBox() override;
    void paint(Gdiplus::Graphics& g, const Rect& where) override;
    void timer() override;

    // The picture from a file's bytes (PNG, JPEG or GIF); empty bytes remove it.
    void setPicture(const std::string& bytes);
    void setPicture(std::shared_ptr<Picture> picture);
    const Picture* picture() const { return picture_.get(); }
    int currentFrame() const { return frame_; }

private:
    void startAnimation();

    std::shared_ptr<Picture> picture_;
    bool keepProportions_;
    bool naturalSize_;
    bool animate_;
    int frame_ = 0;
};

}  // namespace skinkit
