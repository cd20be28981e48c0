// Checks the embedded pictures as the program gets them: each is read back from the executable's
// resources and decoded with GDI+, the way the skin kit reads it.
#include "resources/PictureNames.h"

#include <gtest/gtest.h>
#include <windows.h>
// GDI+ needs IStream, which WIN32_LEAN_AND_MEAN keeps out of <windows.h>.
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace resources;

namespace {

class GdiplusSession : public testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

testing::Environment* const gdiplusSession = testing::AddGlobalTestEnvironment(new GdiplusSession);

std::string ResourceBytes(const char* name) {
    HRSRC found = FindResourceA(nullptr, name, RT_RCDATA);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    return std::string(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

constexpr Rgba Opaque(int r, int g, int b) { return {r, g, b, 255}; }
constexpr Rgba kWhite = Opaque(255, 255, 255);
constexpr Rgba kClear = {0, 0, 0, 0};

// A decoded picture (one frame of it), with straight (not premultiplied) alpha.
class Picture {
public:
    explicit Picture(const char* name) : bytes_(ResourceBytes(name)) {
        if (bytes_.empty())
            return;
        // The stream owns a copy of the bytes; GDI+ keeps reading from it while the bitmap lives.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes_.size());
        std::memcpy(GlobalLock(memory), bytes_.data(), bytes_.size());
        GlobalUnlock(memory);
        if (CreateStreamOnHGlobal(memory, TRUE, &stream_) != S_OK) {
            GlobalFree(memory);
            return;
        }
        bitmap_.reset(Gdiplus::Bitmap::FromStream(stream_));
        if (bitmap_ && bitmap_->GetLastStatus() == Gdiplus::Ok)
            readPixels();
    }
    ~Picture() {
        bitmap_.reset();
        if (stream_)
            stream_->Release();
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool decoded() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& bytes() const { return bytes_; }
    Gdiplus::Bitmap& bitmap() { return *bitmap_; }

    Rgba at(int x, int y) const {
        uint32_t argb = pixels_.at(static_cast<size_t>(y) * width_ + x);
        return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF), int(argb >> 24)};
    }
    int alpha(int x, int y) const { return at(x, y).a; }

    void showFrame(UINT frame) {
        GUID time = Gdiplus::FrameDimensionTime;
        ASSERT_EQ(bitmap_->SelectActiveFrame(&time, frame), Gdiplus::Ok);
        readPixels();
    }

private:
    void readPixels() {
        width_ = static_cast<int>(bitmap_->GetWidth());
        height_ = static_cast<int>(bitmap_->GetHeight());
        pixels_.assign(static_cast<size_t>(width_) * height_, 0);
        Gdiplus::BitmapData data{};
        data.Width = width_;
        data.Height = height_;
        data.Stride = width_ * 4;
        data.PixelFormat = PixelFormat32bppARGB;
        data.Scan0 = pixels_.data();
        Gdiplus::Rect all(0, 0, width_, height_);
        if (bitmap_->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                              PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
            pixels_.clear();
            return;
        }
        bitmap_->UnlockBits(&data);
    }

    std::string bytes_;
    IStream* stream_ = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> bitmap_;
    std::vector<uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

// The smallest rectangle holding every pixel with some alpha, within [0, limitX).
struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Extent DrawnExtent(const Picture& p, int limitX) {
    Extent e;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < limitX; ++x)
            if (p.alpha(x, y) > 0) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

uint32_t BigEndian32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

uint32_t LittleEndian(const std::string& b, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | uint8_t(b[at + i]);
    return value;
}

// The chunk types of a PNG file in order; empty if the bytes are not a PNG.
std::vector<std::string> PngChunks(const std::string& bytes) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    std::vector<std::string> chunks;
    if (bytes.compare(0, 8, signature, 8) != 0)
        return chunks;
    for (size_t at = 8; at + 8 <= bytes.size();) {
        chunks.push_back(bytes.substr(at + 4, 4));
        at += 12 + BigEndian32(bytes, at);
    }
    return chunks;
}

enum class Format { Rgba, Palette, Gif };

struct Expected {
    const char* name;
    int width;
    int height;
    Format format;
};

const Expected kPictures[] = {
    {kTipSkin, 520, 230, Format::Rgba},
    {kTipButtonANormal, 251, 41, Format::Rgba},
    {kTipButtonAHot, 251, 41, Format::Rgba},
    {kTipButtonBNormal, 251, 41, Format::Rgba},
    {kTipButtonBHot, 251, 41, Format::Rgba},
    {kTipButtonCNormal, 500, 41, Format::Rgba},
    {kTipButtonCHot, 500, 41, Format::Rgba},
    {kTipCloseNormal, 16, 16, Format::Rgba},
    {kTipCloseHot, 16, 16, Format::Rgba},
    {kTipIcon0, 38, 38, Format::Palette},
    {kTipIcon1, 38, 38, Format::Palette},
    {kTipIcon2, 38, 38, Format::Palette},
    {kMainSkin, 820, 520, Format::Rgba},
    {kSidePanel, 200, 500, Format::Rgba},
    {kSideButton0Normal, 150, 42, Format::Rgba},
    {kSideButton0Hot, 150, 42, Format::Rgba},
    {kSideButton1Normal, 150, 42, Format::Rgba},
    {kSideButton1Hot, 150, 42, Format::Rgba},
    {kSideButton2Normal, 150, 42, Format::Rgba},
    {kSideButton2Hot, 150, 42, Format::Rgba},
    {kSideButton3Normal, 150, 42, Format::Rgba},
    {kSideButton3Hot, 150, 42, Format::Rgba},
    {kSideButton4Normal, 150, 42, Format::Rgba},
    {kSideButton4Hot, 150, 42, Format::Rgba},
    {kPageMarker, 10, 42, Format::Rgba},
    {kRedDot, 4, 4, Format::Rgba},
    {kWindowMinNormal, 16, 16, Format::Rgba},
    {kWindowMinHot, 16, 16, Format::Rgba},
    {kWindowMaxNormal, 16, 16, Format::Rgba},
    {kWindowMaxHot, 16, 16, Format::Rgba},
    {kWindowCloseNormal, 16, 16, Format::Rgba},
    {kWindowCloseHot, 16, 16, Format::Rgba},
    {kTitleLine, 500, 2, Format::Rgba},
    {kPageBackground, 750, 457, Format::Rgba},
    {kPageTitleBar, 81, 4, Format::Rgba},
    {kEntryButtonNormal, 112, 36, Format::Rgba},
    {kEntryButtonHot, 112, 36, Format::Rgba},
    {kSpriteGif, 120, 120, Format::Gif},
    {kAboutFigure, 300, 400, Format::Rgba},
};

TEST(Pictures, EachIsEmbeddedWithItsSizeAndFormat) {
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.name);
        Picture p(e.name);
        ASSERT_FALSE(p.bytes().empty()) << "not embedded";
        ASSERT_TRUE(p.decoded()) << "GDI+ cannot decode it";
        EXPECT_EQ(p.width(), e.width);
        EXPECT_EQ(p.height(), e.height);
        const std::string& b = p.bytes();
        if (e.format == Format::Gif) {
            EXPECT_EQ(b.substr(0, 6), "GIF89a");
            continue;
        }
        std::vector<std::string> chunks = PngChunks(b);
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.front(), "IHDR");
        EXPECT_EQ(chunks.back(), "IEND");
        EXPECT_EQ(uint8_t(b[24]), 8) << "bit depth";
        bool hasTransparencyChunk = std::find(chunks.begin(), chunks.end(), "tRNS") != chunks.end();
        if (e.format == Format::Palette) {
            EXPECT_EQ(uint8_t(b[25]), 3) << "colour type: palette";
            EXPECT_TRUE(hasTransparencyChunk);
        } else {
            EXPECT_EQ(uint8_t(b[25]), 6) << "colour type: RGBA";
        }
    }
}

TEST(Pictures, TipSkinIsAWhitePanelWithAGreyBarInASoftShadow) {
    Picture p(kTipSkin);
    ASSERT_TRUE(p.decoded());
    for (auto [x, y] : {std::pair{20, 20}, {259, 100}, {500, 170}, {9, 100}, {508, 100}, {259, 176}})
        EXPECT_EQ(p.at(x, y), kWhite) << x << "," << y;
    for (int x : {9, 259, 508})
        EXPECT_EQ(p.at(x, 177), Opaque(239, 239, 239)) << x;
    for (auto [x, y] : {std::pair{20, 178}, {259, 200}, {259, 218}, {500, 218}, {9, 190}, {508, 190}})
        EXPECT_EQ(p.at(x, y), Opaque(251, 251, 251)) << x << "," << y;
    // The panel's corners are curved: the corner pixels are not fully opaque panel colour.
    EXPECT_NE(p.at(9, 9), kWhite);
    EXPECT_NE(p.at(508, 218), Opaque(251, 251, 251));

    // Shadow: in every pixel of the 9-pixel margin at the middle of each side, black and
    // partly transparent, fading outward.
    struct Side {
        int x, y, dx, dy;  // the pixel next to the panel and the step outward
    };
    for (Side s : {Side{8, 115, -1, 0}, Side{509, 115, 1, 0}, Side{259, 8, 0, -1}, Side{259, 219, 0, 1}}) {
        int previous = 256;
        for (int i = 0; i < 9; ++i) {
            Rgba c = p.at(s.x + i * s.dx, s.y + i * s.dy);
            SCOPED_TRACE(testing::Message() << "shadow at " << s.x + i * s.dx << "," << s.y + i * s.dy);
            EXPECT_GT(c.a, 0);
            EXPECT_LT(c.a, 255);
            EXPECT_LE(c.a, previous);
            EXPECT_EQ(c.r + c.g + c.b, 0);
            previous = c.a;
        }
        EXPECT_GT(p.alpha(s.x, s.y), p.alpha(s.x + 8 * s.dx, s.y + 8 * s.dy));
    }
}

TEST(Pictures, TipButtonsAreFlatGreyMatchingTheBar) {
    const struct {
        const char* name;
        int grey;
    } cases[] = {
        {kTipButtonANormal, 251}, {kTipButtonBNormal, 251}, {kTipButtonCNormal, 251},
        {kTipButtonAHot, 227},    {kTipButtonBHot, 227},    {kTipButtonCHot, 227},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p(c.name);
        ASSERT_TRUE(p.decoded());
        const Rgba grey = Opaque(c.grey, c.grey, c.grey);
        for (int y = 0; y < 36; ++y)  // the lower corners may follow the panel's curve
            for (int x = 0; x < p.width(); ++x)
                ASSERT_EQ(p.at(x, y), grey) << x << "," << y;
        EXPECT_EQ(p.at(p.width() / 2, 40), grey);
    }
}

TEST(Pictures, TipCloseIsAGreyCrossDarkerWhenHot) {
    Picture normal(kTipCloseNormal), hot(kTipCloseHot);
    ASSERT_TRUE(normal.decoded());
    ASSERT_TRUE(hot.decoded());
    for (Picture* p : {&normal, &hot}) {
        for (auto [x, y] : {std::pair{7, 7}, {8, 8}, {5, 5}, {10, 5}, {5, 10}, {10, 10}}) {
            Rgba c = p->at(x, y);
            EXPECT_EQ(c.a, 255) << x << "," << y;
            EXPECT_TRUE(c.r == c.g && c.g == c.b) << "grey at " << x << "," << y;
        }
        for (auto [x, y] : {std::pair{0, 0}, {8, 1}, {1, 8}, {15, 15}, {8, 14}})
            EXPECT_EQ(p->at(x, y), kClear) << x << "," << y;
    }
    EXPECT_LT(hot.at(8, 8).r, normal.at(8, 8).r);
}

TEST(Pictures, TipIconsAreWhiteSignsOnColouredDiscs) {
    enum Channel { Red, Green, Blue };
    // Indexed by the tip's icon number.
    const struct {
        Channel dominant;
        std::pair<int, int> sign;  // a pixel inside the white sign
    } cases[] = {
        {Blue, {18, 22}},   // "i"
        {Green, {16, 24}},  // check mark
        {Red, {18, 15}},    // "!"
    };
    for (int icon = 0; icon < 3; ++icon) {
        const auto& c = cases[icon];
        SCOPED_TRACE(kTipIcons[icon]);
        Picture p(kTipIcons[icon]);
        ASSERT_TRUE(p.decoded());
        for (auto [x, y] : {std::pair{0, 0}, {37, 0}, {0, 37}, {37, 37}})
            EXPECT_EQ(p.alpha(x, y), 0) << "corner " << x << "," << y;
        for (auto [x, y] : {std::pair{19, 4}, {6, 19}, {31, 30}}) {
            Rgba disc = p.at(x, y);
            int channels[] = {disc.r, disc.g, disc.b};
            int strongest = channels[c.dominant];
            EXPECT_EQ(disc.a, 255);
            for (int i = 0; i < 3; ++i)
                if (i != c.dominant) {
                    EXPECT_GE(strongest - channels[i], 50) << "disc at " << x << "," << y;
                }
        }
        EXPECT_EQ(p.at(c.sign.first, c.sign.second), kWhite);
        // Anti-aliased rim: some pixels are neither clear nor opaque.
        int partial = 0;
        for (int y = 0; y < 38; ++y)
            for (int x = 0; x < 38; ++x)
                partial += p.alpha(x, y) > 0 && p.alpha(x, y) < 255;
        EXPECT_GT(partial, 20);
    }
}

TEST(Pictures, MainSkinIsAWhiteBodyInAShadowRisingFrom1To26) {
    Picture p(kMainSkin);
    ASSERT_TRUE(p.decoded());
    for (auto [x, y] : {std::pair{10, 10}, {809, 10}, {10, 509}, {809, 509}, {410, 260}})
        EXPECT_EQ(p.at(x, y), kWhite) << x << "," << y;
    struct Side {
        int x, y, dx, dy;  // the outer edge pixel and the step toward the body
    };
    for (Side s : {Side{0, 260, 1, 0}, Side{819, 260, -1, 0}, Side{410, 0, 0, 1}, Side{410, 519, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << "side from " << s.x << "," << s.y);
        EXPECT_EQ(p.at(s.x, s.y), (Rgba{0, 0, 0, 1}));
        EXPECT_EQ(p.at(s.x + 9 * s.dx, s.y + 9 * s.dy), (Rgba{0, 0, 0, 26}));
        for (int i = 1; i < 10; ++i)
            EXPECT_GE(p.alpha(s.x + i * s.dx, s.y + i * s.dy), p.alpha(s.x + (i - 1) * s.dx, s.y + (i - 1) * s.dy));
    }
    for (auto [x, y] : {std::pair{0, 0}, {819, 0}, {0, 519}, {819, 519}})
        EXPECT_EQ(p.alpha(x, y), 1) << "outer corner " << x << "," << y;
}

TEST(Pictures, SidePanelIsAnOpaqueVerticalGradient) {
    Picture p(kSidePanel);
    ASSERT_TRUE(p.decoded());
    EXPECT_EQ(p.at(0, 0), Opaque(47, 151, 234));
    EXPECT_EQ(p.at(100, 380), Opaque(46, 184, 213));
    EXPECT_EQ(p.at(199, 499), Opaque(46, 184, 213));
    int previousGreen = 0;
    for (int y = 0; y < 500; ++y) {
        Rgba row = p.at(0, y);
        ASSERT_EQ(row.a, 255) << y;
        for (int x : {49, 100, 199})
            ASSERT_EQ(p.at(x, y), row) << x << "," << y;
        EXPECT_GE(row.g, previousGreen) << y;
        previousGreen = row.g;
    }
    // Halfway down the gradient the colour is about halfway between its ends.
    EXPECT_NEAR(p.at(0, 190).g, (151 + 184) / 2, 2);
}

TEST(Pictures, SideButtonsCarryA18PixelIconAndALabel) {
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(testing::Message() << "side button " << n);
        Picture normal(kSideButtonsNormal[n]), hot(kSideButtonsHot[n]);
        ASSERT_TRUE(normal.decoded());
        ASSERT_TRUE(hot.decoded());

        // The icon: everything drawn in the visible 50 pixels lies in x 16..33, centred.
        Extent icon = DrawnExtent(normal, 50);
        EXPECT_EQ(icon.left, 16);
        EXPECT_EQ(icon.right, 33);
        EXPECT_NEAR(icon.top + icon.bottom, 41, 1) << "rows " << icon.top << ".." << icon.bottom;
        EXPECT_GE(icon.bottom - icon.top + 1, 10);
        int opaque = 0;
        for (int y = 0; y < 42; ++y)
            for (int x = 0; x < 150; ++x) {
                Rgba c = normal.at(x, y);
                if (c.a > 0) {
                    ASSERT_EQ((Rgba{c.r, c.g, c.b, 255}), kWhite) << "white line art at " << x << "," << y;
                }
                opaque += c.a == 255;
            }
        EXPECT_GT(opaque, 30);
        EXPECT_GT(DrawnExtent(normal, 150).right, 60) << "a label from x 50";

        // Highlighted: the same drawing over a white band of alpha 51.
        for (int y = 0; y < 42; ++y)
            for (int x = 0; x < 150; ++x) {
                int below = normal.alpha(x, y);
                Rgba c = hot.at(x, y);
                ASSERT_EQ((Rgba{c.r, c.g, c.b, 255}), kWhite) << x << "," << y;
                ASSERT_NEAR(c.a, below + 51 * (255 - below) / 255, 1) << x << "," << y;
            }
        EXPECT_EQ(hot.at(45, 2), (Rgba{255, 255, 255, 51}));
    }
}

TEST(Pictures, PageMarkerIsAWhiteTrianglePointingLeft) {
    Picture p(kPageMarker);
    ASSERT_TRUE(p.decoded());
    Extent drawn = DrawnExtent(p, 10);
    EXPECT_EQ(drawn.right, 9) << "base on the right edge";
    EXPECT_EQ(drawn.right - drawn.left + 1, 9) << "width";
    EXPECT_EQ(drawn.bottom - drawn.top + 1, 18) << "height";
    EXPECT_EQ(drawn.top + drawn.bottom, 41) << "vertically centred";
    for (int y = drawn.top + 1; y < drawn.bottom; ++y)
        EXPECT_EQ(p.at(9, y), kWhite) << "base at row " << y;
    EXPECT_GT(p.alpha(drawn.left, 20), 0) << "tip";
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(p.alpha(x, y), p.alpha(x, 41 - y)) << "mirror at " << x << "," << y;
            EXPECT_LE(p.alpha(x, 20), p.alpha(x + (x < 9), 20)) << "widens toward the base";
        }
}

TEST(Pictures, RedDotIsRoundish) {
    Picture p(kRedDot);
    ASSERT_TRUE(p.decoded());
    for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
        EXPECT_EQ(p.at(x, y), Opaque(222, 68, 68)) << x << "," << y;
    EXPECT_LT(p.alpha(0, 0), 255) << "rounded corner";
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (p.alpha(x, y) > 0) {
                Rgba seen = p.at(x, y);
                EXPECT_EQ((Rgba{seen.r, seen.g, seen.b, 255}), Opaque(222, 68, 68)) << x << "," << y;
            }
}

TEST(Pictures, WindowButtonsAreFilledCircles) {
    const struct {
        const char* name;
        Rgba colour;
    } cases[] = {
        {kWindowMinNormal, Opaque(40, 201, 64)},    {kWindowMinHot, Opaque(94, 215, 112)},
        {kWindowMaxNormal, Opaque(255, 191, 47)},   {kWindowMaxHot, Opaque(255, 207, 99)},
        {kWindowCloseNormal, Opaque(251, 86, 48)},  {kWindowCloseHot, Opaque(252, 128, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p(c.name);
        ASSERT_TRUE(p.decoded());
        for (auto [x, y] : {std::pair{7, 7}, {8, 8}, {2, 8}, {13, 8}, {8, 2}, {8, 13}})
            EXPECT_EQ(p.at(x, y), c.colour) << x << "," << y;
        for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}})
            EXPECT_EQ(p.alpha(x, y), 0) << x << "," << y;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (p.alpha(x, y) > 0) {
                    Rgba seen = p.at(x, y);
                    EXPECT_EQ((Rgba{seen.r, seen.g, seen.b, 255}), c.colour) << x << "," << y;
                }
    }
}

TEST(Pictures, PlainPiecesOfTheMainWindow) {
    Picture line(kTitleLine);
    ASSERT_TRUE(line.decoded());
    for (int x : {0, 250, 499}) {
        EXPECT_EQ(line.at(x, 0), Opaque(248, 248, 248)) << x;
        EXPECT_EQ(line.at(x, 1), Opaque(235, 235, 235)) << x;
    }

    Picture background(kPageBackground);
    ASSERT_TRUE(background.decoded());
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            ASSERT_EQ(background.at(x, y), Opaque(252, 252, 252)) << x << "," << y;

    Picture bar(kPageTitleBar);
    ASSERT_TRUE(bar.decoded());
    EXPECT_EQ(bar.at(40, 1), Opaque(0, 136, 255));
    EXPECT_EQ(bar.at(40, 2), Opaque(0, 136, 255));
    EXPECT_LT(bar.alpha(0, 0), 255) << "rounded ends";
    EXPECT_LT(bar.alpha(80, 3), 255) << "rounded ends";
}

TEST(Pictures, EntryButtonIsBlueAndLighterWhenHot) {
    Picture normal(kEntryButtonNormal), hot(kEntryButtonHot);
    ASSERT_TRUE(normal.decoded());
    ASSERT_TRUE(hot.decoded());
    for (Picture* p : {&normal, &hot}) {
        Rgba centre = p->at(56, 18);
        EXPECT_EQ(centre.a, 255);
        EXPECT_GT(centre.b, centre.r + 100) << "blue, so that white captions read well";
        EXPECT_LT(p->alpha(0, 0), 255) << "rounded corner";
        EXPECT_EQ(p->at(1, 18), centre) << "one flat colour";
        EXPECT_EQ(p->at(110, 18), centre) << "one flat colour";
    }
    Rgba n = normal.at(56, 18), h = hot.at(56, 18);
    EXPECT_GT(h.r + h.g + h.b, n.r + n.g + n.b);
}

TEST(Pictures, SpriteIsASevenFrameEndlessAnimation) {
    Picture p(kSpriteGif);
    ASSERT_TRUE(p.decoded());
    GUID time = Gdiplus::FrameDimensionTime;
    ASSERT_EQ(p.bitmap().GetFrameCount(&time), 7u);

    UINT size = p.bitmap().GetPropertyItemSize(PropertyTagFrameDelay);
    ASSERT_GT(size, 0u);
    std::vector<char> buffer(size);
    auto* delays = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    ASSERT_EQ(p.bitmap().GetPropertyItem(PropertyTagFrameDelay, size, delays), Gdiplus::Ok);
    ASSERT_EQ(delays->length, 7 * sizeof(LONG));
    const LONG* hundredths = static_cast<const LONG*>(delays->value);
    EXPECT_EQ(hundredths[0], 5);
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(hundredths[i], 8) << "frame " << i;

    size = p.bitmap().GetPropertyItemSize(PropertyTagLoopCount);
    ASSERT_GT(size, 0u);
    buffer.assign(size, 0);
    auto* loop = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    ASSERT_EQ(p.bitmap().GetPropertyItem(PropertyTagLoopCount, size, loop), Gdiplus::Ok);
    EXPECT_EQ(*static_cast<const SHORT*>(loop->value), 0) << "0 repeats without end";

    // Every frame shows the creature on a clear ground, and the frames differ.
    std::vector<Rgba> previous;
    for (UINT f = 0; f < 7; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        p.showFrame(f);
        EXPECT_EQ(p.alpha(0, 0), 0);
        EXPECT_EQ(p.alpha(119, 0), 0);
        EXPECT_EQ(p.at(60, 60).a, 255) << "the creature stands in the middle";
        std::vector<Rgba> pixels;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                pixels.push_back(p.at(x, y));
        EXPECT_NE(pixels, previous) << "the frame repeats the one before it";
        previous = std::move(pixels);
    }
}

TEST(Pictures, AboutFigureStandsOnAClearGround) {
    Picture p(kAboutFigure);
    ASSERT_TRUE(p.decoded());
    for (auto [x, y] : {std::pair{0, 0}, {299, 0}, {0, 399}, {299, 399}, {20, 200}, {280, 300}})
        EXPECT_EQ(p.alpha(x, y), 0) << x << "," << y;
    Extent drawn = DrawnExtent(p, 300);
    EXPECT_LT(drawn.top, 60);
    EXPECT_GT(drawn.bottom, 360);
    EXPECT_EQ(p.alpha(150, 200), 255) << "the body";
}

TEST(Cursor, IsA4286ByteArrowWithItsTipOnTheHotspot) {
    const std::string b = ResourceBytes(kCursor);
    ASSERT_EQ(b.size(), 4286u);
    // Directory: reserved, type 2 (cursor), one image.
    EXPECT_EQ(LittleEndian(b, 0, 2), 0u);
    EXPECT_EQ(LittleEndian(b, 2, 2), 2u);
    EXPECT_EQ(LittleEndian(b, 4, 2), 1u);
    // Entry: 32 x 32, hotspot where an icon keeps planes and bit count, the image at 22.
    EXPECT_EQ(uint8_t(b[6]), 32);
    EXPECT_EQ(uint8_t(b[7]), 32);
    EXPECT_EQ(LittleEndian(b, 10, 2), 9u);
    EXPECT_EQ(LittleEndian(b, 12, 2), 5u);
    EXPECT_EQ(LittleEndian(b, 14, 4), 4286u - 22u);
    EXPECT_EQ(LittleEndian(b, 18, 4), 22u);
    // Image header: 40 bytes, 32 wide, twice 32 high (colour and mask), 32 bits per pixel.
    EXPECT_EQ(LittleEndian(b, 22, 4), 40u);
    EXPECT_EQ(LittleEndian(b, 26, 4), 32u);
    EXPECT_EQ(LittleEndian(b, 30, 4), 64u);
    EXPECT_EQ(LittleEndian(b, 34, 2), 1u);
    EXPECT_EQ(LittleEndian(b, 36, 2), 32u);

    // Pixels (BGRA, bottom-up) and the AND mask that follows them.
    auto pixel = [&](int x, int y) { return 62 + ((31 - y) * 32 + x) * 4; };
    auto maskBit = [&](int x, int y) { return (uint8_t(b[62 + 4096 + (31 - y) * 4 + x / 8]) >> (7 - x % 8)) & 1; };
    int dark = 0, light = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int alpha = uint8_t(b[pixel(x, y) + 3]);
            EXPECT_EQ(maskBit(x, y), alpha == 0 ? 1 : 0) << x << "," << y;
            if (y < 5 || x < 9) {
                EXPECT_EQ(alpha, 0) << "drawn above or left of the tip at " << x << "," << y;
            }
            if (alpha == 255)
                (uint8_t(b[pixel(x, y)]) < 64 ? dark : light) += 1;
        }
    EXPECT_GT(uint8_t(b[pixel(9, 5) + 3]), 0) << "the tip is on the hotspot";
    EXPECT_LT(uint8_t(b[pixel(9, 6)]), 64) << "dark outline along the tip";
    EXPECT_GT(dark, 20);
    EXPECT_GT(light, 20) << "a light fill inside the outline";

    // Windows reads it as a cursor with that hotspot.
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    std::string file = std::string(path) + "ResourcesTests.cur";
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, b.data(), DWORD(b.size()), &written, nullptr);
    CloseHandle(h);
    HCURSOR cursor = LoadCursorFromFileA(file.c_str());
    DeleteFileA(file.c_str());
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 9u);
    EXPECT_EQ(info.yHotspot, 5u);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    DestroyCursor(cursor);
}

}  // namespace
