#include "platform/skinkit/Graphics.h"

#include <shlwapi.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

namespace {

ULONG_PTR gdiplusToken = 0;

// Faces the program names are often missing (always under Wine); these are tried in
// order, and the first one installed is used instead.
const wchar_t* const kFallbackFaces[] = {L"WenQuanYi Micro Hei", L"Microsoft YaHei", L"SimHei", L"SimSun",
                                         L"Noto Sans CJK SC", L"Tahoma"};

std::unique_ptr<Gdiplus::FontFamily> ResolveFamily(const std::wstring& face) {
    auto family = std::make_unique<Gdiplus::FontFamily>(face.c_str());
    if (family->GetLastStatus() == Gdiplus::Ok) return family;
    for (const wchar_t* fallback : kFallbackFaces) {
        family = std::make_unique<Gdiplus::FontFamily>(fallback);
        if (family->GetLastStatus() == Gdiplus::Ok) return family;
    }
    return std::make_unique<Gdiplus::FontFamily>(L"Arial");
}

std::vector<OpaqueSpan> OpaqueSpans(const std::vector<std::uint32_t>& pixels, int width, int height) {
    std::vector<OpaqueSpan> spans(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
        OpaqueSpan& longest = spans[y];
        for (int x = 0; x < width;) {
            if ((row[x] >> 24) != 0xFF) {
                ++x;
                continue;
            }
            int begin = x;
            while (x < width && (row[x] >> 24) == 0xFF) ++x;
            if (x - begin > longest.end - longest.begin) longest = {begin, x};
        }
    }
    return spans;
}

}  // namespace

void EnsureGdiplus() {
    static std::once_flag once;
    std::call_once(once, [] {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
    });
}

std::wstring Wide(std::string_view text) {
    if (text.empty()) return {};
    int length = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty()) return {};
    int length = WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(length, '\0');
    WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr, nullptr);
    return narrow;
}

const Gdiplus::Font& FontFor(const std::string& face, int pixelSize) {
    EnsureGdiplus();
    static std::mutex lock;
    static std::map<std::pair<std::string, int>, std::unique_ptr<Gdiplus::Font>> fonts;
    static std::map<std::string, std::unique_ptr<Gdiplus::FontFamily>> families;
    std::lock_guard<std::mutex> guard(lock);
    auto key = std::make_pair(face, pixelSize);
    auto found = fonts.find(key);
    if (found != fonts.end()) return *found->second;
    auto& family = families[face];
    if (!family) family = ResolveFamily(Wide(face));
    auto font = std::make_unique<Gdiplus::Font>(family.get(), static_cast<Gdiplus::REAL>(pixelSize),
                                                Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    return *fonts.emplace(key, std::move(font)).first->second;
}

Gdiplus::Color ToGdiplus(Colour c) { return Gdiplus::Color(c.a, c.r, c.g, c.b); }

std::shared_ptr<Picture> Picture::FromBytes(std::string_view bytes) {
    EnsureGdiplus();
    if (bytes.empty()) return nullptr;
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    if (!stream) return nullptr;
    auto source = std::make_unique<Gdiplus::Bitmap>(stream);
    stream->Release();
    if (source->GetLastStatus() != Gdiplus::Ok) return nullptr;

    auto picture = std::make_shared<Picture>();
    picture->width_ = static_cast<int>(source->GetWidth());
    picture->height_ = static_cast<int>(source->GetHeight());

    GUID timeDimension = Gdiplus::FrameDimensionTime;
    UINT frames = source->GetFrameCount(&timeDimension);
    if (frames == 0) frames = 1;

    std::vector<int> delays(frames, 0);
    UINT delaySize = source->GetPropertyItemSize(PropertyTagFrameDelay);
    if (frames > 1 && delaySize > 0) {
        std::vector<char> buffer(delaySize);
        auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
        if (source->GetPropertyItem(PropertyTagFrameDelay, delaySize, item) == Gdiplus::Ok) {
            const auto* hundredths = static_cast<const LONG*>(item->value);
            UINT count = item->length / sizeof(LONG);
            for (UINT i = 0; i < frames && i < count; ++i) delays[i] = static_cast<int>(hundredths[i]) * 10;
        }
    }

    const int width = picture->width_, height = picture->height_;
    for (UINT i = 0; i < frames; ++i) {
        if (frames > 1) source->SelectActiveFrame(&timeDimension, i);
        // Premultiplied, like the window buffer: drawing a frame is then a copy or a blend
        // of our own, and GDI+ can still draw it through a bitmap over the same pixels.
        Frame frame;
        frame.pixels.assign(static_cast<size_t>(width) * height, 0);
        frame.bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppPARGB,
                                                         reinterpret_cast<BYTE*>(frame.pixels.data()));
        {
            Gdiplus::Graphics g(frame.bitmap.get());
            g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
            g.DrawImage(source.get(), 0, 0, width, height);
            g.Flush(Gdiplus::FlushIntentionSync);
        }
        frame.opaqueSpans = OpaqueSpans(frame.pixels, width, height);
        frame.opaque = std::all_of(frame.opaqueSpans.begin(), frame.opaqueSpans.end(),
                                   [&](const OpaqueSpan& span) { return span.begin == 0 && span.end == width; });
        picture->frames_.push_back(std::move(frame));
    }
    picture->delaysMs_ = std::move(delays);
    return picture;
}

std::string Picture::ResourceBytes(const std::string& name) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    DWORD size = SizeofResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return std::string(static_cast<const char*>(data), size);
}

std::shared_ptr<Picture> Picture::FromResource(const std::string& name) {
    if (name.empty()) return nullptr;
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<Picture>> cache;
    std::lock_guard<std::mutex> guard(lock);
    auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    auto picture = FromBytes(ResourceBytes(name));
    cache[name] = picture;
    return picture;
}

namespace {

Rect PictureTarget(const Picture& picture, const Rect& box, bool keepProportions) {
    if (!keepProportions) return box;
    double scale = std::min(static_cast<double>(box.width) / picture.width(),
                            static_cast<double>(box.height) / picture.height());
    Rect target;
    target.width = static_cast<int>(picture.width() * scale + 0.5);
    target.height = static_cast<int>(picture.height() * scale + 0.5);
    target.left = box.left + (box.width - target.width) / 2;
    target.top = box.top + (box.height - target.height) / 2;
    return target;
}

// Premultiplied `source` over `target`: target * (255 - alpha) / 255 + source, rounded,
// two channels at a time.
inline std::uint32_t Over(std::uint32_t source, std::uint32_t target) {
    std::uint32_t alpha = source >> 24;
    if (alpha == 0xFF) return source;
    if (alpha == 0) return target;
    std::uint32_t keep = 0xFF - alpha;
    std::uint32_t rb = (target & 0x00FF00FFu) * keep + 0x00800080u;
    std::uint32_t ag = ((target >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return source + (rb | ag);
}

std::uint32_t Premultiplied(Colour c) {
    auto scale = [&](std::uint8_t v) { return static_cast<std::uint32_t>((v * c.a + 127) / 255); };
    return static_cast<std::uint32_t>(c.a) << 24 | scale(c.r) << 16 | scale(c.g) << 8 | scale(c.b);
}

}  // namespace

void Canvas::fillRect(const Rect& r, Colour c) {
    Rect area = r.intersect(clip).intersect({0, 0, width, height});
    if (!pixels || area.empty() || c.a == 0) return;
    std::uint32_t colour = Premultiplied(c);
    for (int y = area.top; y < area.bottom(); ++y) {
        std::uint32_t* row = pixels + static_cast<size_t>(y) * width + area.left;
        if (c.a == 0xFF) std::fill_n(row, area.width, colour);
        else
            for (int x = 0; x < area.width; ++x) row[x] = Over(colour, row[x]);
    }
}

void Canvas::frameRect(const Rect& r, Colour c) {
    if (r.empty()) return;
    fillRect({r.left, r.top, r.width, 1}, c);
    if (r.height > 1) fillRect({r.left, r.bottom() - 1, r.width, 1}, c);
    if (r.height > 2) {
        fillRect({r.left, r.top + 1, 1, r.height - 2}, c);
        if (r.width > 1) fillRect({r.right() - 1, r.top + 1, 1, r.height - 2}, c);
    }
}

void Canvas::drawPixels(const std::uint32_t* source, int sourceWidth, int sourceHeight, bool opaque, const Rect& box,
                        const OpaqueSpan* opaqueSpans) {
    Rect area = box.intersect(clip).intersect({0, 0, width, height});
    if (!pixels || !source || area.empty() || sourceWidth <= 0 || sourceHeight <= 0) return;
    if (box.width == sourceWidth && box.height == sourceHeight) {
        for (int y = area.top; y < area.bottom(); ++y) {
            // Columns of the area: [0, copyFrom) blended, [copyFrom, copyTo) copied, the rest blended.
            int copyFrom = 0, copyTo = opaque ? area.width : 0;
            if (!opaque && opaqueSpans) {
                const OpaqueSpan& span = opaqueSpans[y - box.top];
                copyFrom = std::clamp(box.left + span.begin - area.left, 0, area.width);
                copyTo = std::clamp(box.left + span.end - area.left, copyFrom, area.width);
            }
            const std::uint32_t* from =
                source + static_cast<size_t>(y - box.top) * sourceWidth + (area.left - box.left);
            std::uint32_t* to = pixels + static_cast<size_t>(y) * width + area.left;
            for (int x = 0; x < copyFrom; ++x) to[x] = Over(from[x], to[x]);
            std::copy(from + copyFrom, from + copyTo, to + copyFrom);
            for (int x = copyTo; x < area.width; ++x) to[x] = Over(from[x], to[x]);
        }
        return;
    }
    // Each target pixel takes the source pixel under its centre, as GDI+ does with
    // nearest-neighbour interpolation and half-pixel offsets.
    auto sourceIndex = [](int offset, int sourceSize, int targetSize) {
        long long at = (2LL * offset + 1) * sourceSize / (2LL * targetSize);
        return static_cast<int>(std::clamp<long long>(at, 0, sourceSize - 1));
    };
    std::vector<int> columns(static_cast<size_t>(area.width));
    for (int x = 0; x < area.width; ++x) columns[x] = sourceIndex(area.left + x - box.left, sourceWidth, box.width);
    for (int y = area.top; y < area.bottom(); ++y) {
        const std::uint32_t* from =
            source + static_cast<size_t>(sourceIndex(y - box.top, sourceHeight, box.height)) * sourceWidth;
        std::uint32_t* to = pixels + static_cast<size_t>(y) * width + area.left;
        if (opaque)
            for (int x = 0; x < area.width; ++x) to[x] = from[columns[x]];
        else
            for (int x = 0; x < area.width; ++x) to[x] = Over(from[columns[x]], to[x]);
    }
}

Canvas CanvasFor(Gdiplus::Graphics& g, const Element& element) {
    g.Flush(Gdiplus::FlushIntentionSync);
    const SkinWindow& window = element.window();
    Canvas canvas;
    canvas.pixels = static_cast<std::uint32_t*>(window.bufferPixels());
    canvas.width = window.width();
    canvas.height = window.height();
    canvas.clip = {0, 0, canvas.width, canvas.height};
    for (const Element* e = &element; e; e = e->parent()) canvas.clip = canvas.clip.intersect(e->windowRect());
    return canvas;
}

void DrawPicture(Gdiplus::Graphics& g, const Picture& picture, int frame, const Rect& box, bool keepProportions) {
    if (box.empty() || picture.width() == 0 || picture.height() == 0) return;
    Rect target = PictureTarget(picture, box, keepProportions);
    g.DrawImage(&picture.frame(frame), target.left, target.top, target.width, target.height);
}

void DrawPicture(Canvas& canvas, const Picture& picture, int frame, const Rect& box, bool keepProportions) {
    if (box.empty() || picture.width() == 0 || picture.height() == 0) return;
    canvas.drawPixels(picture.framePixels(frame), picture.width(), picture.height(), picture.frameOpaque(frame),
                      PictureTarget(picture, box, keepProportions), picture.frameOpaqueSpans(frame));
}

void DrawText(Gdiplus::Graphics& g, std::string_view text, const Rect& box, const TextStyle& style) {
    if (text.empty() || box.empty()) return;
    std::wstring wide = Wide(text);
    // GDI+ breaks lines at LF and would draw a CR as a glyph of its own.
    wide.erase(std::remove(wide.begin(), wide.end(), L'\r'), wide.end());
    Gdiplus::StringFormat format;
    auto alignment = [](Align a) {
        return a == Align::Near ? Gdiplus::StringAlignmentNear
             : a == Align::Centre ? Gdiplus::StringAlignmentCenter
                                  : Gdiplus::StringAlignmentFar;
    };
    format.SetAlignment(alignment(style.across));
    format.SetLineAlignment(alignment(style.down));
    if (!style.wrap) format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    Gdiplus::SolidBrush brush(ToGdiplus(style.colour));
    Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(box.left), static_cast<Gdiplus::REAL>(box.top),
                          static_cast<Gdiplus::REAL>(box.width), static_cast<Gdiplus::REAL>(box.height));
    g.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &FontFor(style.fontFace, style.fontSize), layout,
                 &format, &brush);
}

void TextPicture::draw(Gdiplus::Graphics& g, Canvas& canvas, std::string_view text, const Rect& box,
                       const TextStyle& style) {
    if (text.empty() || box.empty()) return;
    if (text != text_ || !(style == style_) || box.width != boxWidth_ || box.height != boxHeight_) {
        text_ = text;
        style_ = style;
        boxWidth_ = box.width;
        boxHeight_ = box.height;
        render(g);
    }
    canvas.drawPixels(pixels_.data(), ink_.width, ink_.height, false, ink_.offset(box.left, box.top));
}

void TextPicture::render(Gdiplus::Graphics& g) {
    std::vector<std::uint32_t> whole(static_cast<size_t>(boxWidth_) * boxHeight_, 0);
    {
        Gdiplus::Bitmap bitmap(boxWidth_, boxHeight_, boxWidth_ * 4, PixelFormat32bppPARGB,
                               reinterpret_cast<BYTE*>(whole.data()));
        Gdiplus::Graphics text(&bitmap);
        text.SetTextRenderingHint(g.GetTextRenderingHint());
        text.SetPixelOffsetMode(g.GetPixelOffsetMode());
        DrawText(text, text_, {0, 0, boxWidth_, boxHeight_}, style_);
        text.Flush(Gdiplus::FlushIntentionSync);
    }
    // Most of a label's box is empty; only the part with ink is kept and copied.
    int left = boxWidth_, top = boxHeight_, right = 0, bottom = 0;
    for (int y = 0; y < boxHeight_; ++y) {
        const std::uint32_t* row = whole.data() + static_cast<size_t>(y) * boxWidth_;
        for (int x = 0; x < boxWidth_; ++x) {
            if (!row[x]) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    ink_ = right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
    pixels_.resize(static_cast<size_t>(ink_.width) * ink_.height);
    for (int y = 0; y < ink_.height; ++y)
        std::copy_n(whole.data() + static_cast<size_t>(ink_.top + y) * boxWidth_ + ink_.left, ink_.width,
                    pixels_.data() + static_cast<size_t>(y) * ink_.width);
}

}  // namespace skinkit
