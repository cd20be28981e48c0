/*
 * Shows one picture in an element box, either centred at its own size or fitted to the box, and
 * steps through the frames of an animated one. The constructor and every setPicture call go
 * through startAnimation, which stops this element's timer and restarts it only for a picture with
 * more than one frame. The window kills each timer as it fires, so timer() re-arms it with the
 * next frame's delay.
 */
#include "platform/skinkit/PictureBox.h"

#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

PictureBox::PictureBox(SkinWindow& window, const ElementDefinition& definition)
    : Element(window, definition),
      picture_(Picture::FromResource(definition.picture)),
      keepProportions_(definition.keepProportions),
      naturalSize_(definition.naturalSize),
      animate_(definition.animate) {
    startAnimation();
}

// Stopped here so that the window never calls timer() on an element that is gone.
PictureBox::~PictureBox() { window().stopTimer(this); }

void PictureBox::paint(Gdiplus::Graphics& g, const Rect& where) {
    if (!picture_) return;
    Canvas canvas = CanvasFor(g, *this);
    if (naturalSize_) {
        // A 40-wide picture in a 100-wide box starts 30 in. A picture larger than the box gets a
        // negative offset and is clipped evenly on both sides.
        Rect centred{where.left + (where.width - picture_->width()) / 2,
                     where.top + (where.height - picture_->height()) / 2, picture_->width(), picture_->height()};
        DrawPicture(canvas, *picture_, frame_, centred);
    } else {
        DrawPicture(canvas, *picture_, frame_, where, keepProportions_);
    }
}

void PictureBox::setPicture(const std::string& bytes) { setPicture(Picture::FromBytes(bytes)); }

void PictureBox::setPicture(std::shared_ptr<Picture> picture) {
    picture_ = std::move(picture);
    frame_ = 0;
    startAnimation();
    invalidate();
}

void PictureBox::startAnimation() {
    window().stopTimer(this);
    if (animate_ && picture_ && picture_->frameCount() > 1)
        window().startTimer(this, static_cast<unsigned>(std::max(10, picture_->frameDelayMs(0))));
}

void PictureBox::timer() {
    if (!picture_ || picture_->frameCount() < 2) return;
    // With 3 frames the count goes 0, 1, 2, 0.
    frame_ = (frame_ + 1) % picture_->frameCount();  // repeats without end
    window().startTimer(this, static_cast<unsigned>(std::max(10, picture_->frameDelayMs(frame_))));
    if (isShown()) invalidate();
}

}  // namespace skinkit
