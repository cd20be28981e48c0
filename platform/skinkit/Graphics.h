#pragma once
// Drawing services of the kit: GDI+ start-up, code page 936 conversion, fonts with a
// fallback, and pictures (PNG, JPEG, animated GIF) decoded once into premultiplied frames.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skinkit/Geometry.h"
#include "platform/skinkit/WindowDefinition.h"

namespace skinkit {

// Keeps GDI+ started for as long as any kit window lives (started on first use).
void EnsureGdiplus();

// Code page 936 bytes <-> UTF-16. The program's texts are code page 936 on every locale.
std::wstring Wide(std::string_view cp936);
std::string Narrow(std::wstring_view utf16);

// A font by face name and pixel size. A face that is not installed falls back to an
// installed Chinese face, so no text is ever drawn as boxes.
const Gdiplus::Font& FontFor(const std::string& face, int pixelSize);

Gdiplus::Color ToGdiplus(Colour c);

class Picture {
public:
    static std::shared_ptr<Picture> FromBytes(std::string_view bytes);
    // Pictures embedded as RCDATA resources of the executable; decoded once and shared.
    static std::shared_ptr<Picture> FromResource(const std::string& name);
    static std::string ResourceBytes(const std::string& name);

    int width() const { return width_; }
    int height() const { return height_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    int frameDelayMs(int frame) const { return delaysMs_[frame]; }
    Gdiplus::Bitmap& frame(int index) const { return *frames_[index]; }

private:
    int width_ = 0, height_ = 0;
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> frames_;
    std::vector<int> delaysMs_;
};

// Draws a frame of a picture into `box`: stretched, or scaled to fit with its proportions kept.
void DrawPicture(Gdiplus::Graphics& g, const Picture& picture, int frame, const Rect& box, bool keepProportions = false);

struct TextStyle {
    std::string fontFace;
    int fontSize = 12;
    Colour colour;
    Align across = Align::Near;
    Align down = Align::Centre;
    bool wrap = false;
};

void DrawText(Gdiplus::Graphics& g, std::string_view cp936, const Rect& box, const TextStyle& style);

}  // namespace skinkit
