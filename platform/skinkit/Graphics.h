#pragma once
// Drawing services of the kit: GDI+ start-up (texts convert in TextConversion), fonts with a
// fallback, pictures (PNG, JPEG, animated GIF) decoded once into premultiplied frames, and
// drawing of our own straight into the window's frame buffer.
//
// GDI+ under Wine takes milliseconds for a picture or a rectangle the size of a window, so
// pictures, plain rectangles and the texts of labels and buttons go into the buffer as
// pixels of our own (see Canvas). GDI+ still draws what changes with every keystroke (the
// edit box's text) and the few shapes that need its smooth edges.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skinkit/Geometry.h"
#include "platform/skinkit/TextConversion.h"
#include "platform/skinkit/WindowDefinition.h"

namespace skinkit {

class Element;

// Keeps GDI+ started for as long as any kit window lives (started on first use).
void EnsureGdiplus();

// A font by face name and pixel size. A face that is not installed falls back to an
// installed Chinese face, so no text is ever drawn as boxes.
const Gdiplus::Font& FontFor(const std::string& face, int pixelSize);

Gdiplus::Color ToGdiplus(Colour c);

// Columns [begin, end) of a row of pixels, all of them opaque.
struct OpaqueSpan {
    int begin = 0;
    int end = 0;
};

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
    // A frame for GDI+; its pixels are framePixels().
    Gdiplus::Bitmap& frame(int index) const { return *frames_[index].bitmap; }
    // A frame's premultiplied 0xAARRGGBB pixels, width() to a row.
    const std::uint32_t* framePixels(int index) const { return frames_[index].pixels.data(); }
    // Every pixel of the frame fully covers what lies under it.
    bool frameOpaque(int index) const { return frames_[index].opaque; }
    // For each row of the frame, its longest run of opaque pixels.
    const OpaqueSpan* frameOpaqueSpans(int index) const { return frames_[index].opaqueSpans.data(); }

private:
    struct Frame {
        std::vector<std::uint32_t> pixels;
        std::unique_ptr<Gdiplus::Bitmap> bitmap;  // over `pixels`
        bool opaque = false;
        std::vector<OpaqueSpan> opaqueSpans;
    };
    int width_ = 0, height_ = 0;
    std::vector<Frame> frames_;
    std::vector<int> delaysMs_;
};

// The window's frame buffer while it is painted, for drawing of our own: premultiplied
// 0xAARRGGBB pixels, top-down, `width` to a row. Nothing outside `clip` is touched, nor
// anything at all when there are no pixels.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    Rect clip;
    // A memory DC over the same pixels, for GDI text (far faster than GDI+'s where a frame
    // shows a hundred texts): clip what is drawn to `clip`, call GdiFlush() before touching
    // the pixels again, and makeOpaque() where GDI drew. Null when there is none.
    HDC dc = nullptr;

    // One colour over the rectangle; an opaque colour replaces what lies under it.
    void fillRect(const Rect& r, Colour c);
    // A one-pixel outline along the inside of the rectangle.
    void frameRect(const Rect& r, Colour c);
    // Premultiplied pixels (`sourceWidth` to a row) over `box`, stretched to it by taking
    // the nearest source pixel when the sizes differ. Opaque pixels are copied rather than
    // blended: all of them when `opaque`, else, at the source's own size, each row's
    // `opaqueSpans` when given (a window's skin is opaque but for its edges).
    void drawPixels(const std::uint32_t* source, int sourceWidth, int sourceHeight, bool opaque, const Rect& box,
                    const OpaqueSpan* opaqueSpans = nullptr);
    // GDI writes colours with an alpha byte of 0: the rectangle's pixels are made opaque.
    void makeOpaque(const Rect& r);
};

// The canvas of the window that `element` is being painted on, clipped as the window clips
// the element's painting: to the area being painted and to the element's place inside each
// of its ancestors. (Asking `g` for its clip costs more under Wine than drawing a picture.)
// GDI+ is flushed first, so that what goes onto the canvas lands over what GDI+ drew before
// it: the drawing order stays back to front when the two are mixed.
Canvas CanvasFor(Gdiplus::Graphics& g, const Element& element);

// Draws a frame of a picture into `box`: stretched, or scaled to fit with its proportions kept.
void DrawPicture(Gdiplus::Graphics& g, const Picture& picture, int frame, const Rect& box, bool keepProportions = false);
void DrawPicture(Canvas& canvas, const Picture& picture, int frame, const Rect& box, bool keepProportions = false);

struct TextStyle {
    std::string fontFace;
    int fontSize = 12;
    Colour colour;
    Align across = Align::Near;
    Align down = Align::Centre;
    bool wrap = false;
    bool operator==(const TextStyle&) const = default;
};

// The text's lines (each ended by CR LF, LF or CR), one under the other at the font's line
// height, empty ones included; with `wrap`, a line wider than the box goes on in the next.
// The block of lines is aligned in the box as the style says, and clipped to it.
void DrawText(Gdiplus::Graphics& g, std::string_view cp936, const Rect& box, const TextStyle& style);

// A text that stays the same from frame to frame (a label's, a button's caption), drawn
// once with GDI+ into pixels of its own and then copied into each frame. It is drawn again
// only when the text, its style or the size of its box changes.
class TextPicture {
public:
    // As DrawText into `g`'s buffer, which `canvas` is.
    void draw(Gdiplus::Graphics& g, Canvas& canvas, std::string_view cp936, const Rect& box, const TextStyle& style);

private:
    void render(Gdiplus::Graphics& g);

    std::string text_;
    TextStyle style_;
    int boxWidth_ = -1, boxHeight_ = -1;
    Rect ink_;  // where the text has pixels, in the box's coordinates
    std::vector<std::uint32_t> pixels_;  // ink_.width to a row
};

}  // namespace skinkit
