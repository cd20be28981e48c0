#include "platform/skinkit/Graphics.h"

#include <shlwapi.h>

#include <algorithm>
#include <map>
#include <mutex>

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

    for (UINT i = 0; i < frames; ++i) {
        if (frames > 1) source->SelectActiveFrame(&timeDimension, i);
        // Premultiplied copies draw fastest onto the premultiplied window buffer.
        auto frame = std::make_unique<Gdiplus::Bitmap>(picture->width_, picture->height_, PixelFormat32bppPARGB);
        {
            Gdiplus::Graphics g(frame.get());
            g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
            g.DrawImage(source.get(), 0, 0, picture->width_, picture->height_);
        }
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

void DrawPicture(Gdiplus::Graphics& g, const Picture& picture, int frame, const Rect& box, bool keepProportions) {
    if (box.empty() || picture.width() == 0 || picture.height() == 0) return;
    Rect target = box;
    if (keepProportions) {
        double scale = std::min(static_cast<double>(box.width) / picture.width(),
                                static_cast<double>(box.height) / picture.height());
        target.width = static_cast<int>(picture.width() * scale + 0.5);
        target.height = static_cast<int>(picture.height() * scale + 0.5);
        target.left = box.left + (box.width - target.width) / 2;
        target.top = box.top + (box.height - target.height) / 2;
    }
    g.DrawImage(&picture.frame(frame), target.left, target.top, target.width, target.height);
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

}  // namespace skinkit
