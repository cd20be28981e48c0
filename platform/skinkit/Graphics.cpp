/*
 * Starts GDI+ once, resolves and caches fonts, and decodes pictures into premultiplied frames with
 * per-row opaque spans. Pictures come from executable resources through a cache keyed by name.
 * Each frame's pixels also back a GDI+ bitmap, so the same memory serves GDI+ and the Canvas
 * routines. Canvas methods clip every write to the canvas clip and its bounds, copying opaque
 * pixels and blending the rest with Over. LayOutLines splits text into lines and DrawText draws
 * them one at a time; TextPicture renders a text once, trims it to its inked pixels and copies
 * that into the canvas on each draw.
 */
#include "platform/skinkit/Graphics.h"

#include <shlwapi.h>

#include <algorithm>
#include <cwchar>
#include <functional>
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

// Tries the requested face, then each fallback in order, keeping the first family that constructs
// with an Ok status; Arial is returned unchecked when none of them does.
std::unique_ptr<Gdiplus::FontFamily> ResolveFamily(const std::wstring& face) {
    auto family = std::make_unique<Gdiplus::FontFamily>(face.c_str());
    if (family->GetLastStatus() == Gdiplus::Ok) return family;
    for (const wchar_t* fallback : kFallbackFaces) {
        family = std::make_unique<Gdiplus::FontFamily>(fallback);
        if (family->GetLastStatus() == Gdiplus::Ok) return family;
    }
    return std::make_unique<Gdiplus::FontFamily>(L"Arial");
}

// For each row, the longest run of pixels with alpha 0xFF, as a half-open column range. Of equal
// runs the leftmost stays, since only a strictly longer run replaces it, and a row with none keeps
// {0, 0}. Example: alphas FF FF 00 FF FF FF give {3, 6}.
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

// call_once makes concurrent first callers wait until startup is done; later calls return at once.
void EnsureGdiplus() {
    static std::once_flag once;
    std::call_once(once, [] {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
    });
}

// Fonts are cached by face and size, and families by face so that each face is resolved once. Both
// maps are static and hold unique_ptrs, so a returned reference stays valid after later inserts.
// The mutex makes lookup and creation one step for concurrent callers.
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

// Gdiplus::Color takes alpha first, then red, green and blue.
Gdiplus::Color ToGdiplus(Colour c) { return Gdiplus::Color(c.a, c.r, c.g, c.b); }

std::shared_ptr<Picture> Picture::FromBytes(std::string_view bytes) {
    EnsureGdiplus();
    // Empty input returns null before any stream is made; a failed stream or decode also returns
    // null.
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
    // A zero count is treated as one frame, so a decoded picture always has at least one.
    if (frames == 0) frames = 1;

    std::vector<int> delays(frames, 0);
    // Delays are read only for animations. Each is stored in hundredths of a second and converted
    // to milliseconds, so 5 becomes 50. Frames without an entry, and a single frame, keep 0.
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
        // Still pictures are drawn as they are; only animations select each frame in turn.
        if (frames > 1) source->SelectActiveFrame(&timeDimension, i);
        // Premultiplied, like the window buffer: drawing a frame is then a copy or a blend
        // of our own, and GDI+ can still draw it through a bitmap over the same pixels.
        Frame frame;
        frame.pixels.assign(static_cast<size_t>(width) * height, 0);
        // The bitmap wraps frame.pixels with a stride of width * 4, so GDI+ writes straight into
        // the vector. The bitmap still points at the right pixels after the Frame is moved into
        // frames_, because moving a std::vector keeps its storage.
        frame.bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppPARGB,
                                                         reinterpret_cast<BYTE*>(frame.pixels.data()));
        {
            Gdiplus::Graphics g(frame.bitmap.get());
            // SourceCopy writes the source's pixels, alpha included, instead of blending them over
            // the zeroed buffer.
            g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
            g.DrawImage(source.get(), 0, 0, width, height);
            // The flush, and the end of this scope, come before the pixels are scanned below, so
            // OpaqueSpans sees the finished frame.
            g.Flush(Gdiplus::FlushIntentionSync);
        }
        frame.opaqueSpans = OpaqueSpans(frame.pixels, width, height);
        // A frame is opaque only when every row's longest opaque run spans the full width.
        frame.opaque = std::all_of(frame.opaqueSpans.begin(), frame.opaqueSpans.end(),
                                   [&](const OpaqueSpan& span) { return span.begin == 0 && span.end == width; });
        picture->frames_.push_back(std::move(frame));
    }
    picture->delaysMs_ = std::move(delays);
    return picture;
}

std::string Picture::ResourceBytes(const std::string& name) {
    HMODULE module = GetModuleHandleA(nullptr);
    // Looks the name up among the executable's RCDATA resources. A missing or unloadable resource
    // gives an empty string, which FromBytes turns into null.
    HRSRC found = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    DWORD size = SizeofResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return std::string(static_cast<const char*>(data), size);
}

std::shared_ptr<Picture> Picture::FromResource(const std::string& name) {
    // An empty name returns null without touching the cache.
    if (name.empty()) return nullptr;
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<Picture>> cache;
    std::lock_guard<std::mutex> guard(lock);
    auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    // Decoding runs under the lock, and a failed result is also cached as null. A missing resource
    // is therefore looked up only once, and later callers get the same shared picture.
    auto picture = FromBytes(ResourceBytes(name));
    cache[name] = picture;
    return picture;
}

namespace {

Rect PictureTarget(const Picture& picture, const Rect& box, bool keepProportions) {
    if (!keepProportions) return box;
    // Scales by the smaller of the two ratios and centres the result. Example: a 200x100 picture
    // in a 100x100 box gives scale 0.5, a 100x50 target, and a top 25 below the box's.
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
    // Each 32-bit word carries two channels in separate 16-bit lanes, red and blue, then alpha and
    // green shifted down, so one multiply scales both. Adding 0x80 and then the lane's own high
    // byte before the shift divides by 255 with rounding. Example: green 200 with keep 128 gives
    // 25600 + 128 = 25728; adding its high byte 100 gives 25828, and shifting gives 100, which is
    // 200 * 128 / 255 = 100.4 rounded. The alpha-green lanes are masked rather than shifted back,
    // which returns them to their places.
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

// Scales each colour channel by alpha / 255, rounded: red 200 at alpha 128 gives (25600 + 127) /
// 255 = 100.
std::uint32_t Premultiplied(Colour c) {
    auto scale = [&](std::uint8_t v) { return static_cast<std::uint32_t>((v * c.a + 127) / 255); };
    return static_cast<std::uint32_t>(c.a) << 24 | scale(c.r) << 16 | scale(c.g) << 8 | scale(c.b);
}

}  // namespace

void Canvas::fillRect(const Rect& r, Colour c) {
    Rect area = r.intersect(clip).intersect({0, 0, width, height});
    // Nothing is drawn for a transparent colour, an empty clipped area or a missing buffer. An
    // opaque colour fills each row; any other colour is blended pixel by pixel.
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
    // The top and bottom rows run the full width, and the sides fill only the rows between them.
    // The bottom row needs a height over 1 and the right side a width over 1, so no pixel is drawn
    // twice and a translucent colour is never blended onto itself. A 1x5 rectangle gets rows 0 and
    // 4 and the three pixels between them.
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
    // Source offsets below are taken relative to box, not area, so a box partly outside the clip
    // reads the matching part of the source.
    if (!pixels || !source || area.empty() || sourceWidth <= 0 || sourceHeight <= 0) return;
    if (box.width == sourceWidth && box.height == sourceHeight) {
        for (int y = area.top; y < area.bottom(); ++y) {
            // Columns of the area: [0, copyFrom) blended, [copyFrom, copyTo) copied, the rest blended.
            int copyFrom = 0, copyTo = opaque ? area.width : 0;
            // Span columns are in source coordinates and are shifted into the area's. Example:
            // box.left 10, area.left 15, span {3, 50} and a 20-wide area give copyFrom clamp(-2) =
            // 0 and copyTo clamp(45) = 20, so the whole row is copied. Clamping copyTo at copyFrom
            // keeps the range from reversing. With no spans and no opaque flag, copyTo stays 0 and
            // the last loop blends every pixel.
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
        // The index is floor((offset + 0.5) * sourceSize / targetSize), computed in 64 bits.
        // Example: a 4-pixel source in an 8-pixel box maps offset 3 to 28 / 16 = 1.
        long long at = (2LL * offset + 1) * sourceSize / (2LL * targetSize);
        return static_cast<int>(std::clamp<long long>(at, 0, sourceSize - 1));
    };
    // Column indices are the same for every row, so they are computed once. This scaled path
    // ignores opaqueSpans.
    std::vector<int> columns(static_cast<size_t>(area.width));
    for (int x = 0; x < area.width; ++x) columns[x] = sourceIndex(area.left + x - box.left, sourceWidth, box.width);
    for (int y = area.top; y < area.bottom(); ++y) {
        const std::uint32_t* from =
            source + static_cast<size_t>(sourceIndex(y - box.top, sourceHeight, box.height)) * sourceWidth;
        std::uint32_t* to = pixels + static_cast<size_t>(y) * width + area.left;
        // An opaque source replaces the target pixels; any other source is blended with Over.
        if (opaque)
            for (int x = 0; x < area.width; ++x) to[x] = from[columns[x]];
        else
            for (int x = 0; x < area.width; ++x) to[x] = Over(from[columns[x]], to[x]);
    }
}

void Canvas::makeOpaque(const Rect& r) {
    Rect area = r.intersect(clip).intersect({0, 0, width, height});
    if (!pixels || area.empty()) return;
    for (int y = area.top; y < area.bottom(); ++y) {
        std::uint32_t* row = pixels + static_cast<size_t>(y) * width + area.left;
        // Sets only the alpha byte, keeping the colour bits that GDI wrote.
        for (int x = 0; x < area.width; ++x) row[x] |= 0xFF000000u;
    }
}

Canvas CanvasFor(Gdiplus::Graphics& g, const Element& element) {
    g.Flush(Gdiplus::FlushIntentionSync);
    const SkinWindow& window = element.window();
    Canvas canvas;
    canvas.pixels = static_cast<std::uint32_t*>(window.bufferPixels());
    canvas.width = window.width();
    canvas.height = window.height();
    canvas.dc = window.bufferDc();
    canvas.clip = window.paintingArea();
    // The clip narrows to the windowRect of the element and then of each ancestor in turn.
    for (const Element* e = &element; e; e = e->parent()) canvas.clip = canvas.clip.intersect(e->windowRect());
    return canvas;
}

void DrawPicture(Gdiplus::Graphics& g, const Picture& picture, int frame, const Rect& box, bool keepProportions) {
    // An empty box or a zero-sized picture draws nothing, which also keeps PictureTarget from
    // dividing by zero.
    if (box.empty() || picture.width() == 0 || picture.height() == 0) return;
    Rect target = PictureTarget(picture, box, keepProportions);
    g.DrawImage(&picture.frame(frame), target.left, target.top, target.width, target.height);
}

void DrawPicture(Canvas& canvas, const Picture& picture, int frame, const Rect& box, bool keepProportions) {
    if (box.empty() || picture.width() == 0 || picture.height() == 0) return;
    // The opaque spans are passed along, but drawPixels uses them only when the target matches the
    // picture's own size.
    canvas.drawPixels(picture.framePixels(frame), picture.width(), picture.height(), picture.frameOpaque(frame),
                      PictureTarget(picture, box, keepProportions), picture.frameOpaqueSpans(frame));
}

namespace {

Gdiplus::StringAlignment ToStringAlignment(Align a) {
    // Near and Centre map directly; every other value maps to Far.
    return a == Align::Near ? Gdiplus::StringAlignmentNear
         : a == Align::Centre ? Gdiplus::StringAlignmentCenter
                              : Gdiplus::StringAlignmentFar;
}

// Chinese, Japanese and Korean text, full-width forms and the ideographic space: a line
// may break before or after any of these.
bool IsWide(wchar_t c) { return c >= 0x2E80 && !(c >= 0xD800 && c <= 0xDFFF); }
bool IsClosing(wchar_t c) {
    return std::wstring_view(L"，。、；：？！）》」』】”’…").find(c) != std::wstring_view::npos;
}
bool IsOpening(wchar_t c) { return std::wstring_view(L"（《「『【“‘").find(c) != std::wstring_view::npos; }

// A line may break before `text[at]` after a space or beside a wide character, but not
// before closing punctuation or after opening punctuation.
bool BreaksBefore(std::wstring_view text, size_t at) {
    // A break never falls at either end of the text or before a space. A break after spaces
    // therefore lands at the next non-space, leaving the spaces at the end of the earlier line for
    // TrimmedRight to drop. In "ab cd" only position 3 qualifies.
    if (at == 0 || at >= text.size() || text[at] == L' ') return false;
    wchar_t before = text[at - 1], after = text[at];
    if (IsClosing(after) || IsOpening(before)) return false;
    return before == L' ' || IsWide(before) || IsWide(after);
}

std::wstring_view TrimmedRight(std::wstring_view text) {
    while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
    return text;
}

// The last of the ascending `ends` at which `fits` holds for the text before it (it holds
// for none past one where it fails), or 0.
size_t LastFitting(const std::vector<size_t>& ends, const std::function<bool(size_t)>& fits) {
    // A binary search, which relies on fits holding for a leading run of ends only. With ends {3,
    // 6, 9} where 3 and 6 fit, low stops at 2 and 6 is returned; with no ends, or none fitting,
    // the result is 0.
    size_t low = 0, high = ends.size();
    while (low < high) {
        size_t middle = (low + high) / 2;
        if (fits(ends[middle])) low = middle + 1;
        else high = middle;
    }
    return low > 0 ? ends[low - 1] : 0;
}

// The lines of a text: one for each line it holds, empty ones included (a line break at
// its very end starts no further line), each broken where it would be wider than
// `width` when `wrap` asks for that.
std::vector<std::wstring> LayOutLines(std::wstring_view text, bool wrap, Gdiplus::REAL width,
                                      const std::function<Gdiplus::REAL(std::wstring_view)>& measure) {
    std::vector<std::wstring> lines;
    auto addWrapped = [&](std::wstring_view line) {
        // fits reads line by reference, so it always measures what remains of the line, and
        // trailing spaces don't count toward the width.
        auto fits = [&](size_t end) { return measure(TrimmedRight(line.substr(0, end))) <= width; };
        // Without wrap, or once the rest fits, the remaining line is added whole.
        while (wrap && !fits(line.size())) {
            std::vector<size_t> ends;
            for (size_t at = 1; at < line.size(); ++at)
                if (BreaksBefore(line, at)) ends.push_back(at);
            size_t end = LastFitting(ends, fits);
            if (end == 0) {
                // Not even the first word fits: as many of its characters as do, at least one,
                // and never half of a surrogate pair.
                ends.clear();
                // Every position is a candidate except one just before a low surrogate, which
                // would split a pair; the line's own end is always included.
                for (size_t at = 1; at <= line.size(); ++at)
                    if (at == line.size() || line[at] < 0xDC00 || line[at] > 0xDFFF) ends.push_back(at);
                // ends.front() forces at least one character, or one surrogate pair, per line even
                // when it alone is too wide, so the loop always makes progress.
                end = std::max(LastFitting(ends, fits), ends.front());
            }
            // Reached only when the forced first piece is the whole line, which is then added
            // below.
            if (end == line.size()) break;
            // The emitted line loses its trailing spaces, and the rest starts at the break.
            lines.emplace_back(TrimmedRight(line.substr(0, end)));
            line.remove_prefix(end);
        }
        lines.emplace_back(line);
    };
    size_t start = 0;
    while (start < text.size()) {
        // Text is split at CR, LF or CR LF: "a\r\n\nb" gives "a", "" and "b". A final line break
        // adds no empty line, and empty text gives no lines.
        size_t end = std::min(text.find_first_of(L"\r\n", start), text.size());
        addWrapped(text.substr(start, end - start));
        if (text.substr(end, 2) == L"\r\n") ++end;
        start = end + 1;
    }
    return lines;
}

}  // namespace

// GDI+ could break and place the lines itself, but Wine's drops the empty ones: the kit
// lays the text out a line at a time, every line the font's line height below the last.
void DrawText(Gdiplus::Graphics& g, std::string_view text, const Rect& box, const TextStyle& style) {
    // Nothing is drawn for empty text or an empty box.
    if (text.empty() || box.empty()) return;
    const Gdiplus::Font& font = FontFor(style.fontFace, style.fontSize);
    Gdiplus::StringFormat format;
    format.SetAlignment(ToStringAlignment(style.across));
    format.SetLineAlignment(Gdiplus::StringAlignmentNear);
    // No GDI+ wrapping or clipping, because LayOutLines breaks the lines and IntersectClip below
    // does the clipping.
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsNoClip);
    auto measure = [&](std::wstring_view line) {
        // An empty line measures 0 without a GDI+ call.
        if (line.empty()) return Gdiplus::REAL(0);
        Gdiplus::RectF bounds;
        g.MeasureString(line.data(), static_cast<INT>(line.size()), &font, Gdiplus::PointF(0, 0), &format, &bounds);
        return bounds.Width;
    };
    const std::vector<std::wstring> lines =
        LayOutLines(Wide(text), style.wrap, static_cast<Gdiplus::REAL>(box.width), measure);

    const Gdiplus::REAL lineHeight = font.GetHeight(&g);
    const Gdiplus::REAL height = lineHeight * static_cast<Gdiplus::REAL>(lines.size());
    Gdiplus::REAL top = static_cast<Gdiplus::REAL>(box.top);
    // The block is placed using the space left over in the box. Example: 3 lines of 20 in a
    // 100-high box leave 40, so Centre starts 20 below the top and Far starts 40 below it. A block
    // taller than the box gets a negative offset and is clipped.
    if (style.down == Align::Centre) top += (static_cast<Gdiplus::REAL>(box.height) - height) / 2;
    else if (style.down == Align::Far) top += static_cast<Gdiplus::REAL>(box.height) - height;

    // Saving the state lets Restore undo the box clip, so the caller's clip survives.
    Gdiplus::GraphicsState state = g.Save();
    g.IntersectClip(Gdiplus::Rect(box.left, box.top, box.width, box.height));
    Gdiplus::SolidBrush brush(ToGdiplus(style.colour));
    for (size_t i = 0; i < lines.size(); ++i) {
        // Empty lines draw nothing but still take their slot, since each line's top is computed
        // from its index i.
        if (lines[i].empty()) continue;
        Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(box.left), top + lineHeight * static_cast<Gdiplus::REAL>(i),
                              static_cast<Gdiplus::REAL>(box.width), lineHeight);
        g.DrawString(lines[i].c_str(), static_cast<INT>(lines[i].size()), &font, layout, &format, &brush);
    }
    g.Restore(state);
}

void TextPicture::draw(Gdiplus::Graphics& g, Canvas& canvas, std::string_view text, const Rect& box,
                       const TextStyle& style) {
    if (text.empty() || box.empty()) return;
    // The cache key is the text, the style and the box size. The box's position is left out
    // because ink_ is relative to the box and is offset at draw time.
    if (text != text_ || !(style == style_) || box.width != boxWidth_ || box.height != boxHeight_) {
        text_ = text;
        style_ = style;
        boxWidth_ = box.width;
        boxHeight_ = box.height;
        render(g);
    }
    // Text pixels are always blended. A text with no ink leaves ink_ empty, and drawPixels then
    // draws nothing.
    canvas.drawPixels(pixels_.data(), ink_.width, ink_.height, false, ink_.offset(box.left, box.top));
}

void TextPicture::render(Gdiplus::Graphics& g) {
    // The buffer starts as transparent zeros, so any nonzero pixel afterwards is ink.
    std::vector<std::uint32_t> whole(static_cast<size_t>(boxWidth_) * boxHeight_, 0);
    {
        Gdiplus::Bitmap bitmap(boxWidth_, boxHeight_, boxWidth_ * 4, PixelFormat32bppPARGB,
                               reinterpret_cast<BYTE*>(whole.data()));
        Gdiplus::Graphics text(&bitmap);
        // The rendering hint and pixel offset mode come from g, so the result matches what
        // DrawText would draw into g.
        text.SetTextRenderingHint(g.GetTextRenderingHint());
        text.SetPixelOffsetMode(g.GetPixelOffsetMode());
        DrawText(text, text_, {0, 0, boxWidth_, boxHeight_}, style_);
        // Flushed inside the scope so the pixels are complete before they are scanned.
        text.Flush(Gdiplus::FlushIntentionSync);
    }
    // Most of a label's box is empty; only the part with ink is kept and copied.
    int left = boxWidth_, top = boxHeight_, right = 0, bottom = 0;
    // Rows are scanned top to bottom, so the last row with ink sets bottom. Example: ink at
    // columns 3 to 7 of rows 2 to 4 gives ink_ {3, 2, 5, 3}.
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
    // With no ink, right stays 0 and left stays boxWidth_, which gives an empty ink_.
    ink_ = right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
    pixels_.resize(static_cast<size_t>(ink_.width) * ink_.height);
    // Only the ink rows and columns are copied, ink_.width pixels to a row.
    for (int y = 0; y < ink_.height; ++y)
        std::copy_n(whole.data() + static_cast<size_t>(ink_.top + y) * boxWidth_ + ink_.left, ink_.width,
                    pixels_.data() + static_cast<size_t>(y) * ink_.width);
}

}  // namespace skinkit
