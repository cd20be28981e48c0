// What the kit paints, read back from the frame buffer of real windows. Each window is made,
// painted and read on the test's own thread; none is shown, so no input or timer interferes.
// Colours of the program's pictures are as tools/make_pictures.py draws them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/SuperListBox.h"
#include "platform/skinkit/TabControl.h"
#include "resources/PictureNames.h"
#include "resources/WindowDefinitions.h"

using namespace skinkit;

namespace skinkit {
void PrintTo(const Rect& r, std::ostream* out) {
    *out << r.left << "," << r.top << " " << r.width << "x" << r.height;
}
}  // namespace skinkit

namespace {

constexpr std::uint32_t kNothing = 0;
constexpr std::uint32_t kPageGrey = 0xFFFCFCFC;      // PAGE_BACKGROUND, 252 252 252
constexpr std::uint32_t kSidePanelTop = 0xFF2F97EA;  // SIDE_PANEL's first row, 47 151 234
constexpr std::uint32_t kTitleLineTop = 0xFFF8F8F8;  // TITLE_LINE's two rows
constexpr std::uint32_t kTitleLineBottom = 0xFFEBEBEB;

ElementDefinition Item(const char* name, ElementKind kind, Rect r, const char* parent = "") {
    ElementDefinition d;
    d.name = name;
    d.kind = kind;
    d.left = r.left;
    d.top = r.top;
    d.width = r.width;
    d.height = r.height;
    d.parent = parent;
    return d;
}

ElementDefinition PictureItem(const char* name, const char* picture, Rect r, const char* parent = "") {
    ElementDefinition d = Item(name, ElementKind::PictureBox, r, parent);
    d.picture = picture;
    return d;
}

ElementDefinition TextItem(const char* name, ElementKind kind, Rect r, const char* text) {
    ElementDefinition d = Item(name, kind, r);
    d.text = text;
    d.fontSize = 20;
    return d;
}

// A window of the given elements, painted on demand.
class Painted {
public:
    Painted(int width, int height, std::vector<ElementDefinition> elements) {
        WindowDefinition w;
        w.name = "Painting";
        w.width = width;
        w.height = height;
        w.elements = std::move(elements);
        window_ = std::make_unique<SkinWindow>(w);
    }

    // Paints what changed since the last paint and returns the whole frame: premultiplied
    // 0xAARRGGBB, row by row.
    std::vector<std::uint32_t> paint() {
        window_->paintNow();
        const auto* pixels = static_cast<const std::uint32_t*>(window_->bufferPixels());
        return {pixels, pixels + static_cast<size_t>(window_->width()) * window_->height()};
    }
    std::uint32_t at(const std::vector<std::uint32_t>& frame, int x, int y) const {
        return frame[static_cast<size_t>(y) * window_->width() + x];
    }
    Element& element(const char* name) { return *window_->find(name); }
    SkinWindow& window() { return *window_; }
    int width() const { return window_->width(); }
    int height() const { return window_->height(); }

private:
    std::unique_ptr<SkinWindow> window_;
};

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

std::string Hex(std::uint32_t pixel) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(pixel));
    return text;
}

// Pixels inside `r` where the two frames differ.
int Differences(const Painted& window, const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                Rect r) {
    int count = 0;
    for (int y = r.top; y < r.bottom(); ++y)
        for (int x = r.left; x < r.right(); ++x) count += window.at(a, x, y) != window.at(b, x, y);
    return count;
}

// What the screen shows of `r`, as 0x00RRGGBB.
std::vector<std::uint32_t> ScreenPixels(const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, section);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<size_t>(w) * h);
    for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
    SelectObject(memory, previous);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Runs of rows of `r` where the two frames differ, top to bottom: [top, bottom).
struct RowRun {
    int top, bottom;
};
std::vector<RowRun> DifferingRows(const Painted& window, const std::vector<std::uint32_t>& a,
                                  const std::vector<std::uint32_t>& b, Rect r) {
    std::vector<RowRun> runs;
    for (int y = r.top; y < r.bottom(); ++y) {
        if (Differences(window, a, b, {r.left, y, r.width, 1}) == 0) continue;
        if (!runs.empty() && runs.back().bottom == y) ++runs.back().bottom;
        else runs.push_back({y, y + 1});
    }
    return runs;
}

// The rows where a label's text has ink, as runs: painted with and without the text.
std::vector<RowRun> InkRows(Painted& window, const char* label) {
    Element& e = window.element(label);
    std::vector<std::uint32_t> with = window.paint();
    e.setVisible(false);
    std::vector<std::uint32_t> without = window.paint();
    e.setVisible(true);
    return DifferingRows(window, with, without, e.windowRect());
}

void HandleMessagesFor(DWORD ms) {
    DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < ms) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
}

}  // namespace

TEST(Painting, StretchedPicturesFillTheirBoxes) {
    struct Sample {
        int x, y;
        std::uint32_t colour;
    };
    struct Case {
        const char* picture;
        Rect box;
        std::vector<Sample> samples;
    } cases[] = {
        // 750x457 made smaller; corners, centre, and the pixels just outside stay untouched.
        {resources::kPageBackground,
         {10, 10, 120, 90},
         {{10, 10, kPageGrey}, {129, 10, kPageGrey}, {10, 99, kPageGrey}, {129, 99, kPageGrey}, {70, 55, kPageGrey},
          {9, 10, kNothing}, {130, 50, kNothing}, {70, 100, kNothing}, {70, 9, kNothing}}},
        // 200x500 squeezed to a quarter of its width and a fifth of its height: the top row
        // keeps the gradient's first colour from edge to edge.
        {resources::kSidePanel,
         {20, 5, 50, 100},
         {{20, 5, kSidePanelTop}, {45, 5, kSidePanelTop}, {69, 5, kSidePanelTop}, {70, 5, kNothing}}},
        // 500x2 widened and made 20 times as tall: each source row fills half of the box.
        {resources::kTitleLine,
         {0, 0, 300, 40},
         {{0, 0, kTitleLineTop}, {299, 19, kTitleLineTop}, {0, 20, kTitleLineBottom}, {299, 39, kTitleLineBottom},
          {150, 40, kNothing}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Painted window(320, 140, {PictureItem("picture", c.picture, c.box)});
        std::vector<std::uint32_t> frame = window.paint();
        for (const Sample& s : c.samples)
            EXPECT_EQ(Hex(window.at(frame, s.x, s.y)), Hex(s.colour)) << "at " << s.x << "," << s.y;
    }
}

TEST(Painting, VerticalGradientRowsStayWholeWhenSqueezed) {
    // The side panel is drawn 200 -> 50 wide in the main window; nearest-pixel scaling must
    // give every row one colour, and the colours must run from the top's down the box.
    Painted window(80, 120, {PictureItem("panel", resources::kSidePanel, {10, 10, 50, 100})});
    std::vector<std::uint32_t> frame = window.paint();
    for (int y = 10; y < 110; ++y) {
        std::uint32_t first = window.at(frame, 10, y);
        EXPECT_EQ(Channel(first, 24), 255) << "row " << y;
        for (int x = 11; x < 60; ++x) ASSERT_EQ(Hex(window.at(frame, x, y)), Hex(first)) << "at " << x << "," << y;
    }
    EXPECT_EQ(Hex(window.at(frame, 10, 10)), Hex(kSidePanelTop));
    EXPECT_GT(Channel(window.at(frame, 10, 109), 8), Channel(kSidePanelTop, 8)) << "the gradient turns greener downwards";
}

TEST(Painting, PicturesStayInsideTheirParentAndTheWindow) {
    const Rect parent{50, 40, 60, 50};
    Painted window(200, 150, {
                                 Item("parent", ElementKind::PictureBox, parent),
                                 // Far larger than its parent, and starting above and left of it.
                                 PictureItem("child", resources::kPageBackground, {-20, -10, 200, 200}, "parent"),
                                 // Past the window's top left and bottom right corners.
                                 PictureItem("topLeft", resources::kPageBackground, {-40, -40, 60, 60}),
                                 PictureItem("bottomRight", resources::kPageBackground, {180, 130, 100, 100}),
                             });
    std::vector<std::uint32_t> frame = window.paint();
    const Rect topLeft{0, 0, 20, 20}, bottomRight{180, 130, 20, 20};
    int wrong = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
            bool covered = parent.contains({x, y}) || topLeft.contains({x, y}) || bottomRight.contains({x, y});
            std::uint32_t expected = covered ? kPageGrey : kNothing;
            if (window.at(frame, x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "at " << x << "," << y << ": " << Hex(window.at(frame, x, y)) << ", expected "
                              << Hex(expected);
        }
    EXPECT_EQ(wrong, 0);
}

TEST(Painting, TranslucentPixelsBlendOverWhatLiesBeneath) {
    // The tip window's skin: an opaque panel in a soft shadow of translucent black.
    auto skin = [] {
        ElementDefinition frame = Item("skin", ElementKind::Frame, {0, 0, 48, 48});
        frame.skin.normal = resources::kTipSkin;
        return frame;
    };
    Painted alone(520, 230, {skin()});
    std::vector<std::uint32_t> source = alone.paint();
    int translucent = 0, opaque = 0;
    for (std::uint32_t p : source) {
        int a = Channel(p, 24);
        ASSERT_LE(Channel(p, 16), a) << Hex(p) << " is not premultiplied";
        ASSERT_LE(Channel(p, 8), a) << Hex(p) << " is not premultiplied";
        ASSERT_LE(Channel(p, 0), a) << Hex(p) << " is not premultiplied";
        translucent += a > 0 && a < 255;
        opaque += a == 255;
    }
    ASSERT_GT(translucent, 1000) << "the shadow is missing";
    ASSERT_GT(opaque, 50000) << "the panel is missing";

    // The same skin over the opaque page grey: source + grey * (255 - alpha) / 255.
    Painted over(520, 230, {PictureItem("ground", resources::kPageBackground, {0, 0, 520, 230}), skin()});
    std::vector<std::uint32_t> blended = over.paint();
    int wrong = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        int a = Channel(source[i], 24);
        for (int shift : {0, 8, 16}) {
            int expected = Channel(source[i], shift) + (252 * (255 - a) + 127) / 255;
            if (std::abs(Channel(blended[i], shift) - expected) > 1 && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << i << ": " << Hex(source[i]) << " over grey gave " << Hex(blended[i]);
        }
        if (Channel(blended[i], 24) != 255 && ++wrong <= 5)
            ADD_FAILURE() << "pixel " << i << " over an opaque ground is not opaque: " << Hex(blended[i]);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Painting, LaterElementsCoverEarlierOnesWhateverDrawsThem) {
    // Text drawn by GDI+ (the edit box's) and text copied from a cached picture (labels',
    // buttons'), each over a picture and partly under another one drawn after it.
    const Rect textBox{10, 10, 220, 40}, cover{120, 0, 120, 100};
    const char* text = "测试文字 Text 测试文字 Text";
    for (ElementKind kind : {ElementKind::Label, ElementKind::Button, ElementKind::EditBox}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Painted window(260, 100, {
                                     PictureItem("ground", resources::kPageBackground, {0, 0, 260, 100}),
                                     TextItem("text", kind, textBox, text),
                                     PictureItem("cover", resources::kPageBackground, cover),
                                 });
        Element& textElement = window.element("text");
        std::vector<std::uint32_t> withText = window.paint();
        textElement.setVisible(false);
        std::vector<std::uint32_t> without = window.paint();
        window.element("cover").setVisible(false);
        textElement.setVisible(true);
        std::vector<std::uint32_t> uncovered = window.paint();

        const Rect open{textBox.left, textBox.top, cover.left - textBox.left, textBox.height};
        const Rect hidden = textBox.intersect(cover);
        EXPECT_GT(Differences(window, withText, without, open), 50) << "the text does not show over the ground";
        int seeThrough = 0;
        for (int y = open.top; y < open.bottom(); ++y)
            for (int x = open.left; x < open.right(); ++x) seeThrough += Channel(window.at(withText, x, y), 24) != 255;
        EXPECT_EQ(seeThrough, 0) << "drawn over an opaque ground, the text left pixels that are not opaque";
        ASSERT_GT(Differences(window, uncovered, without, hidden), 50) << "the text does not reach under the cover";
        EXPECT_EQ(Differences(window, withText, without, hidden), 0) << "the text shows through the cover";
    }
}

TEST(Painting, HiddenElementsDrawNothing) {
    struct Case {
        const char* name;
        ElementDefinition element;
    };
    ElementDefinition button = TextItem("hidden", ElementKind::Button, {20, 20, 112, 36}, "按钮");
    button.skin.normal = resources::kEntryButtonNormal;
    std::vector<Case> cases = {
        {"picture box", PictureItem("hidden", resources::kSidePanel, {20, 20, 50, 80})},
        {"label", TextItem("hidden", ElementKind::Label, {20, 20, 120, 40}, "标签 Label")},
        {"button", button},
        {"edit box", TextItem("hidden", ElementKind::EditBox, {20, 20, 120, 36}, "编辑 Edit")},
        {"parent of a shown picture", Item("hidden", ElementKind::PictureBox, {20, 20, 100, 80})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painted window(160, 120, {PictureItem("ground", resources::kPageBackground, {0, 0, 160, 120}), c.element,
                                  PictureItem("child", resources::kSidePanel, {5, 5, 40, 40}, "hidden")});
        std::vector<std::uint32_t> shown = window.paint();
        window.element("hidden").setVisible(false);
        std::vector<std::uint32_t> frame = window.paint();
        int notGround = 0;
        for (std::uint32_t p : frame) notGround += p != kPageGrey;
        EXPECT_EQ(notGround, 0);
        std::vector<std::uint32_t> ground(frame.size(), kPageGrey);
        EXPECT_GT(Differences(window, shown, ground, {0, 0, 160, 120}), 100) << "shown, it draws nothing either";
    }
}

TEST(Painting, TextLinesStandALineHeightApartEmptyOnesIncluded) {
    // Every line that holds text holds one "国", whose ink runs unbroken from its top stroke
    // to its bottom one: each run of inked rows is one line.
    ElementDefinition label = TextItem("text", ElementKind::Label, {10, 10, 56, 300}, "国");
    label.down = Align::Near;
    label.wrap = true;
    Gdiplus::REAL lineHeight = 0;
    {
        Gdiplus::Bitmap bitmap(1, 1, PixelFormat32bppPARGB);
        Gdiplus::Graphics g(&bitmap);
        lineHeight = FontFor(label.fontFace, label.fontSize).GetHeight(&g);
    }
    ASSERT_GT(lineHeight, label.fontSize);

    // Where the ink of a line begins below the line's top.
    Painted reference(80, 320, {label});
    std::vector<RowRun> alone = InkRows(reference, "text");
    ASSERT_EQ(alone.size(), 1u);
    const double inkOffset = alone[0].top - 10;

    struct Case {
        const char* what;
        const char* text;
        Align down;
        int lineCount;
        std::vector<int> inkedLines;
    } cases[] = {
        {"empty lines between", "国\r\n\r\n\r\n国", Align::Near, 4, {0, 3}},
        {"LF alone, an empty first line, a break at the end", "\n国\n\n国\r\n", Align::Near, 4, {1, 3}},
        {"centred, as the about page's text", "国\r\n\r\n\r\n\r\n　\r\n\r\n\r\n国\r\n\r\n国\r\n", Align::Centre, 10,
         {0, 7, 9}},
        {"at the bottom", "国\r\n\r\n国", Align::Far, 3, {0, 2}},
        // Two characters fit the box's width: the first line wraps into three.
        {"wrapped, then an empty line", "国国国国国\r\n\r\n国", Align::Near, 5, {0, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ElementDefinition item = label;
        item.text = c.text;
        item.down = c.down;
        Painted window(80, 320, {item});
        std::vector<RowRun> runs = InkRows(window, "text");
        const double height = lineHeight * c.lineCount;
        const double firstTop = c.down == Align::Near     ? 10
                                : c.down == Align::Centre ? 10 + (300 - height) / 2
                                                          : 310 - height;
        ASSERT_EQ(runs.size(), c.inkedLines.size());
        for (size_t i = 0; i < runs.size(); ++i)
            EXPECT_NEAR(runs[i].top, firstTop + c.inkedLines[i] * lineHeight + inkOffset, 1.0)
                << "line " << c.inkedLines[i];
    }
}

TEST(Painting, AboutTextLeavesItsEmptyLinesToTheAuthorAndWebSiteLines) {
    const WindowDefinition& main = resources::MainWindowDefinition();
    Painted window(main.width, main.height, main.elements);
    static_cast<TabControl&>(window.element("选择夹EX1")).setCurrentPage(4);
    const char* lineLabels[] = {"标签EX6", "标签EX5", "标签EX7", "标签EX8"};
    for (const char* name : lineLabels) window.element(name).setVisible(false);
    std::vector<RowRun> about = InkRows(window, "标签EX4");
    for (const char* name : lineLabels) window.element(name).setVisible(true);
    window.element("标签EX4").setVisible(false);
    std::vector<RowRun> author = InkRows(window, "标签EX5"), site = InkRows(window, "标签EX8");

    // The name and version, the line asking for mails about faults, and the rights line.
    ASSERT_EQ(about.size(), 3u);
    ASSERT_EQ(author.size(), 1u);
    ASSERT_EQ(site.size(), 1u);
    EXPECT_LT(about[0].bottom, author[0].top) << "the first line runs into the author line";
    EXPECT_LT(author[0].bottom, site[0].top);
    EXPECT_LT(site[0].bottom, about[1].top) << "the eighth line runs into the web-site line";
    EXPECT_LT(about[1].bottom, about[2].top);
}

TEST(Painting, TheScreenShowsEveryChangeOfTheFrame) {
    // A paint presents only the area asked for since the last one; whatever changes,
    // where it is, the whole frame must be on the screen afterwards. The window is opaque,
    // so the screen shows its pixels as they are.
    WindowDefinition definition;
    definition.name = "Presenting";
    definition.width = 200;
    definition.height = 100;
    definition.topmost = true;
    definition.elements = {PictureItem("ground", resources::kSidePanel, {0, 0, 200, 100}),
                           TextItem("label", ElementKind::Label, {10, 10, 150, 40}, "ABC"),
                           PictureItem("topLeft", resources::kPageBackground, {0, 0, 1, 1}),
                           PictureItem("bottomRight", resources::kPageBackground, {199, 99, 1, 1})};
    SkinWindow window(definition);
    window.show();
    HandleMessagesFor(100);
    Element& label = *window.find("label");
    struct Step {
        const char* what;
        bool changesTheFrame;
        std::function<void()> change;
    } steps[] = {
        {"first frame", true, [] {}},
        {"label's text", true, [&] { label.setText("XYZ 改变"); }},
        {"bottom right pixel", true, [&] { window.find("bottomRight")->setVisible(false); }},
        {"top left pixel", true, [&] { window.find("topLeft")->setVisible(false); }},
        {"both corners", true, [&] {
             window.find("topLeft")->setVisible(true);
             window.find("bottomRight")->setVisible(true);
         }},
        {"label hidden", true, [&] { label.setVisible(false); }},
        {"nothing", false, [] {}},
    };
    const size_t size = static_cast<size_t>(definition.width) * definition.height;
    std::vector<std::uint32_t> before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        window.paintNow();
        const auto* frame = static_cast<const std::uint32_t*>(window.bufferPixels());
        std::vector<std::uint32_t> expected(frame, frame + size);
        for (std::uint32_t& p : expected) p &= 0xFFFFFF;
        if (step.changesTheFrame) {
            ASSERT_NE(expected, before) << "the step changed nothing";
        }
        before = expected;
        // The screen may take a moment to catch up with the present.
        RECT place;
        GetWindowRect(window.handle(), &place);
        std::vector<std::uint32_t> shown;
        for (int attempt = 0; attempt < 50 && shown != expected; ++attempt) {
            HandleMessagesFor(20);
            shown = ScreenPixels(place);
        }
        int stale = 0;
        for (size_t i = 0; i < size; ++i) stale += shown[i] != expected[i];
        EXPECT_EQ(stale, 0) << "pixels the screen does not show as painted";
    }
}

// --- Painting only what changed ---

namespace {

ElementDefinition ButtonItem(const char* name, Rect r, const char* text, const char* parent = "") {
    ElementDefinition d = TextItem(name, ElementKind::Button, r, text);
    d.parent = parent;
    d.skin.normal = resources::kEntryButtonNormal;
    d.skin.hot = resources::kEntryButtonHot;
    return d;
}

// Buttons in the open, one standing partly outside its parent, a hidden label, a tab control
// with a page of its own, and an edit box, over a ground.
std::vector<ElementDefinition> ChangingElements() {
    ElementDefinition hidden = TextItem("hidden", ElementKind::Label, {20, 150, 100, 30}, "隐藏");
    hidden.visible = false;
    ElementDefinition tabs = Item("tabs", ElementKind::TabControl, {20, 70, 120, 60});
    tabs.pageCount = 2;
    tabs.currentPage = 1;
    ElementDefinition secondPage = TextItem("secondPage", ElementKind::Label, {10, 10, 80, 30}, "第二页");
    secondPage.parent = "tabs";
    secondPage.page = 2;
    return {PictureItem("ground", resources::kPageBackground, {0, 0, 320, 200}),
            ButtonItem("a", {20, 20, 112, 36}, "甲"),
            ButtonItem("b", {170, 140, 112, 36}, "乙"),
            PictureItem("panel", resources::kSidePanel, {150, 10, 100, 60}),
            ButtonItem("c", {50, 20, 112, 36}, "丙", "panel"),  // shows at 200,30 as 50x36
            hidden,
            tabs,
            secondPage,
            TextItem("box", ElementKind::EditBox, {170, 80, 120, 30}, "编辑")};
}

// The mouse moving over the window to (x, y), as the system reports it.
void MouseAt(SkinWindow& window, int x, int y) {
    SendMessageW(window.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

}  // namespace

TEST(Painting, APaintRedrawsAndPresentsOnlyWhatChanged) {
    // Each change is made after a paint; the next paint must present exactly the places of
    // what changed (where they show, before and after), and leave the frame as a repaint of
    // the whole window would draw it.
    struct Case {
        const char* what;
        std::function<void(Painted&)> before;
        std::function<void(Painted&)> change;
        Rect presented;
    } cases[] = {
        {"a button's text", nullptr, [](Painted& w) { w.element("a").setText("丁"); }, {20, 20, 112, 36}},
        {"a button standing partly outside its parent", nullptr, [](Painted& w) { w.element("c").setText("戊"); },
         {200, 30, 50, 36}},
        {"a hidden label's text", nullptr, [](Painted& w) { w.element("hidden").setText("变了"); }, {}},
        {"two buttons' texts", nullptr,
         [](Painted& w) {
             w.element("a").setText("丁");
             w.element("b").setText("戊");
         },
         {20, 20, 262, 156}},
        {"the mouse coming over a button", [](Painted& w) { MouseAt(w.window(), 300, 5); },
         [](Painted& w) { MouseAt(w.window(), 76, 38); }, {20, 20, 112, 36}},
        {"the mouse going from one button to another", [](Painted& w) { MouseAt(w.window(), 76, 38); },
         [](Painted& w) { MouseAt(w.window(), 226, 158); }, {20, 20, 262, 156}},
        {"the left button held on a button", [](Painted& w) { MouseAt(w.window(), 76, 38); },
         [](Painted& w) { SendMessageW(w.window().handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(76, 38)); },
         {20, 20, 112, 36}},
        {"a button moved", nullptr, [](Painted& w) { w.element("a").setLeft(40); }, {20, 20, 132, 36}},
        {"a button hidden", nullptr, [](Painted& w) { w.element("b").setVisible(false); }, {170, 140, 112, 36}},
        {"a button put into another parent", nullptr,
         [](Painted& w) { ReparentElement(&w.element("c"), &w.element("tabs"), 0, 0); }, {20, 30, 230, 76}},
        {"a tab control's page", nullptr,
         [](Painted& w) { static_cast<TabControl&>(w.element("tabs")).setCurrentPage(2); }, {20, 70, 120, 60}},
        {"an edit box's caret blinking", [](Painted& w) { w.window().setFocus(&w.element("box")); },
         [](Painted& w) { w.element("box").timer(); }, {170, 80, 120, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painted window(320, 200, ChangingElements());
        window.paint();
        ASSERT_EQ(window.window().presentedArea(), (Rect{0, 0, 320, 200})) << "the first paint presents the window";
        if (c.before) c.before(window);
        window.paint();
        c.change(window);
        std::vector<std::uint32_t> changed = window.paint();
        EXPECT_EQ(window.window().presentedArea(), c.presented);

        window.window().root().invalidate();
        std::vector<std::uint32_t> whole = window.paint();
        EXPECT_EQ(Differences(window, changed, whole, {0, 0, 320, 200}), 0) << "pixels left stale";
    }
}

TEST(Painting, TheListRepaintsOnlyWhatTheMouseChanges) {
    // Rows of 20 pixels from the list's 30-pixel header down, 226 wide beside the 14-pixel
    // scroll bar (twelve rows do not fit); the list stands at 10,10. Row 2 spans window rows
    // 60 to 80, row 4 100 to 120; the bar's track 236,40 14x150, its thumb at its top.
    struct Case {
        const char* what;
        Point from, to;
        Rect presented;
    } cases[] = {
        {"from one row to another", {60, 70}, {60, 110}, {10, 60, 226, 60}},
        {"along a row onto its button cell", {60, 70}, {210, 70}, {10, 60, 226, 20}},
        {"from the header onto a row", {60, 25}, {60, 70}, {10, 60, 226, 20}},
        {"from a row onto the scroll bar's thumb", {60, 70}, {243, 60}, {10, 40, 240, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painted window(260, 200, {PictureItem("ground", resources::kPageBackground, {0, 0, 260, 200}),
                                  Item("list", ElementKind::SuperListBox, {10, 10, 240, 180})});
        auto& list = static_cast<SuperListBox&>(window.element("list"));
        list.InsertColumn(1, 100, "A", 0, true);
        list.InsertColumn(2, 80, "B", 0, true);
        list.InsertColumn(3, 60, "C", static_cast<int>(CellStyle::Button), true);
        std::vector<std::vector<std::string>> rows;
        for (int i = 1; i <= 12; ++i) rows.push_back({"行" + std::to_string(i), "b", "打开"});
        list.AppendRows(rows);
        MouseAt(window.window(), c.from.x, c.from.y);
        window.paint();
        MouseAt(window.window(), c.to.x, c.to.y);
        std::vector<std::uint32_t> changed = window.paint();
        EXPECT_EQ(window.window().presentedArea(), c.presented);

        window.window().root().invalidate();
        std::vector<std::uint32_t> whole = window.paint();
        EXPECT_EQ(Differences(window, changed, whole, {0, 0, 260, 200}), 0) << "pixels left stale";
    }
}

TEST(Painting, RequestsFromOtherThreadsMakeOnePaintOnTheWindowsThread) {
    Painted window(320, 200, ChangingElements());
    window.paint();
    int paints = window.window().paintCount();
    auto ask = [&] {
        for (int i = 0; i < 1000; ++i) {
            window.element("a").invalidate();
            window.element("b").invalidate();
        }
    };
    std::thread first(ask), second(ask);
    first.join();
    second.join();
    EXPECT_EQ(window.window().paintCount(), paints) << "a paint happened off the window's thread";

    // The requests posted their paint before they returned; it is in the queue now.
    MSG msg;
    while (PeekMessageW(&msg, window.window().handle(), 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    EXPECT_EQ(window.window().paintCount(), paints + 1);
    EXPECT_EQ(window.window().presentedArea(), (Rect{20, 20, 262, 156}));
}
