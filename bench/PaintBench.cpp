// How fast the main window repaints, and how repaint requests from another thread are
// coalesced. A repaint should stay under 5 ms; a burst of requests from a worker thread
// should cost only a handful of paints on the UI thread.
//
// A repaint redraws and presents only the area its requests marked dirty, so it is timed
// with nothing asked for, with the whole window asked for, and with changes of every size
// the program makes: a page switch, a frame of the start page's sprite, the caret's blink, a
// button the mouse comes over. For each, the pixels that changed and the area presented.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/skinkit/EditBox.h"
#include "platform/skinkit/FrameSkin.h"
#include "platform/skinkit/Graphics.h"
#include "platform/skinkit/PictureBox.h"
#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/TabControl.h"
#include "resources/WindowDefinitions.h"

using namespace skinkit;

namespace {

// Each no-op or whole-window repaint test is timed this many times. Each change test in
// TimeChangedRepaints runs a quarter as many rounds, 50 timed repaints.
constexpr int kRepaints = 200;
// This many invalidate calls make up one worker-thread burst in PaintsForBurst.
constexpr int kRequests = 1000;
// This is how long the UI loop keeps running after a burst, so paints that follow it are counted.
// The idle baseline runs 50 ms longer than this.
constexpr auto kSettle = std::chrono::milliseconds(200);

using Clock = std::chrono::steady_clock;

// Handles whatever the UI thread has been sent, without blocking, for `duration`.
void PumpFor(Clock::duration duration) {
    // A deadline, not a message count, ends the pump, so queued work is handled for about
    // `duration` however much arrives.
    auto until = Clock::now() + duration;
    MSG msg;
    while (Clock::now() < until) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeping 1 ms between drains keeps the loop from spinning, so paints come only from
        // posted or timer messages, as in a blocking loop.
        Sleep(1);
    }
}

struct Figures {
    double averageMs = 0;
    double medianMs = 0;
    double maxMs = 0;
};

// The vector is taken by value because it is sorted in place; callers move their samples in. An
// empty input returns all zeros rather than dividing by a size of zero.
Figures Summarise(std::vector<long long> microseconds) {
    Figures f;
    if (microseconds.empty()) return f;
    std::sort(microseconds.begin(), microseconds.end());
    long long total = 0;
    for (long long us : microseconds) total += us;
    f.averageMs = total / 1000.0 / microseconds.size();
    size_t n = microseconds.size();
    // An odd count takes the middle sample: for 5 samples, index 2. An even count averages the two
    // middle ones: for 4 samples, indices 1 and 2. The division by 2.0 keeps the half microsecond.
    f.medianMs = (n % 2 ? microseconds[n / 2] : (microseconds[n / 2 - 1] + microseconds[n / 2]) / 2.0) / 1000.0;
    f.maxMs = microseconds.back() / 1000.0;
    return f;
}

// Elements that the current frame draws: shown, and on the current page where they stand on one.
int ShownElements(const SkinWindow& window) {
    // Counts every element of the window, the kit's own ones included, whose isShown holds. The
    // result is used only in the printed line for a whole repaint.
    int shown = 0;
    for (const auto& element : window.elements())
        if (element->isShown()) ++shown;
    return shown;
}

// Repaints, each after `ask` has asked for whatever it asks for.
template <class Ask>
Figures TimeRepaints(SkinWindow& window, Ask&& ask) {
    // Each round runs `ask` first, so the repaint after it has exactly that request, or none, to
    // serve. The value paintNow returns is stored as the round's time in microseconds.
    std::vector<long long> times;
    times.reserve(kRepaints);
    for (int i = 0; i < kRepaints; ++i) {
        ask();
        times.push_back(window.paintNow());
    }
    return Summarise(std::move(times));
}

// Repaints after `change`, each following one after `before` (painted, not timed), so that
// every timed repaint has the same change to present. `changed` is the area of the pixels it
// changed, `presented` the area it presented.
template <class Before, class Change>
Figures TimeChangedRepaints(SkinWindow& window, Before&& before, Change&& change, Rect& changed, Rect& presented) {
    // `frame` points straight at the window's frame buffer, so reading it after paintNow sees the
    // frame that paint produced, with no copy.
    const auto* frame = static_cast<const std::uint32_t*>(window.bufferPixels());
    const size_t pixels = static_cast<size_t>(window.width()) * window.height();
    std::vector<long long> times;
    std::vector<std::uint32_t> previous;
    // Each round paints the `before` state untimed and snapshots it. It then applies `change` and
    // times only that repaint, so every sample presents the same difference.
    for (int i = 0; i < kRepaints / 4; ++i) {
        before();
        window.paintNow();
        previous.assign(frame, frame + pixels);
        change();
        times.push_back(window.paintNow());
    }
    // The bounds start inverted: left and top at the window's size, right and bottom at 0. If no
    // pixel differs, right stays at or below left and the result is an empty Rect.
    int left = window.width(), top = window.height(), right = 0, bottom = 0;
    // Only the last round's snapshot is compared with the final frame. The changed area is the
    // bounding box of that one difference, not a union over rounds.
    for (size_t i = 0; i < pixels; ++i) {
        if (frame[i] == previous[i]) continue;
        int x = static_cast<int>(i % window.width()), y = static_cast<int>(i / window.width());
        // With a single differing pixel at x 5, y 7, this gives left 5, right 6, top 7, bottom 8.
        // That is a 1x1 rectangle at (5, 7).
        left = std::min(left, x), right = std::max(right, x + 1), top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
    changed = right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
    // presentedArea is read once, after the last timed repaint, so it describes that repaint
    // alone.
    presented = window.presentedArea();
    return Summarise(std::move(times));
}

void PrintChangedRepaints(const char* what, const Figures& f, const Rect& changed, const Rect& presented) {
    std::printf("%s (%dx%d changed, %dx%d presented): avg %.2f ms, median %.2f ms, max %.2f ms\n", what, changed.width,
                changed.height, presented.width, presented.height, f.averageMs, f.medianMs, f.maxMs);
}

// The window's handling of the mouse moving to `p`, as the system sends it.
void MouseAt(SkinWindow& window, Point p) { SendMessageW(window.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); }

// Paints the window has made during `duration` of message handling with no request of ours.
int IdlePaints(SkinWindow& window, Clock::duration duration) {
    // This is the baseline for the burst test: paints the window makes on its own, such as the
    // start page's sprite, over the same stretch of message handling.
    int before = window.paintCount();
    PumpFor(duration);
    return window.paintCount() - before;
}

// One burst of requests from a worker thread while the UI thread runs its loop, which keeps
// running for kSettle after the burst. Returns the paints made meanwhile.
int PaintsForBurst(SkinWindow& window, double& burstMs) {
    // Draining 50 ms first keeps paints from earlier requests out of the burst's count, because
    // `before` is read only after this.
    PumpFor(std::chrono::milliseconds(50));  // nothing of an earlier request left waiting
    int before = window.paintCount();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        auto start = Clock::now();
        // The worker only invalidates the root. Any painting is left to the UI thread's loop
        // below, and the number of paints shows how the requests were merged.
        for (int i = 0; i < kRequests; ++i) window.root().invalidate();
        // burstMs is written on the worker and read by the caller only after join, which orders
        // the write before the read.
        burstMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        done = true;
    });
    MSG msg;
    // This loop peeks without sleeping while the burst runs, so the UI thread is always ready to
    // handle whatever the requests post.
    while (!done) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    worker.join();
    // Paints that follow the burst within kSettle are counted too. The result is the burst's total
    // cost in paints, including the sprite's own paints on page 1.
    PumpFor(kSettle);
    return window.paintCount() - before;
}


// --- Where a repaint's time goes ---
// The steps of a repaint, each timed on its own over the same frame buffer the window
// paints into: clearing it, wrapping it for GDI+, each shown element's drawing, and
// presenting it. Then the two costliest kinds of drawing in other ways, to show what a
// change would gain.

constexpr int kSamples = 30;

// This gives the printed name of each element kind. The map in WhereTheTimeGoes is keyed by these
// strings, so its lines come out in alphabetical order of the names.
const char* KindName(ElementKind kind) {
    switch (kind) {
        case ElementKind::Frame: return "frame skin";
        case ElementKind::PictureBox: return "picture box";
        case ElementKind::Label: return "label";
        case ElementKind::Button: return "button";
        case ElementKind::EditBox: return "edit box";
        case ElementKind::TabControl: return "tab control";
        case ElementKind::SuperListBox: return "super list box";
    }
    return "?";
}

// Element names are code page 936; the console reading this output expects UTF-8.
std::string Printable(const std::string& cp936) {
    // Converting twice through UTF-16 is the usual two-call pattern. The first WideCharToMultiByte
    // only measures, the second fills a string of exactly that length. An empty name gives length
    // 0 and an empty string.
    std::wstring wide = Wide(cp936);
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

template <class Work>
double AverageMs(Work&& work, int samples = kSamples) {
    // The clock is read once around all samples, so the result is the mean cost per call including
    // loop overhead, with no per-call timer reads.
    auto start = Clock::now();
    for (int i = 0; i < samples; ++i) work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / samples;
}

// A GDI+ graphics over the window's frame buffer, set up as the window sets up its own.
struct GdiplusCanvas {
    // The bitmap wraps the window's own pixel memory with a stride of width × 4 bytes, so drawing
    // through `g` lands directly in the frame the window presents.
    explicit GdiplusCanvas(SkinWindow& window)
        : bitmap(window.width(), window.height(), window.width() * 4, PixelFormat32bppPARGB,
                 static_cast<BYTE*>(window.bufferPixels())),
          g(&bitmap) {
        // These three settings match those the window uses for its own painting, so the
        // per-element times below reflect its real drawing state.
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    }
    Gdiplus::Bitmap bitmap;
    Gdiplus::Graphics g;
};

// Shown elements in painting order (back to front), with the clip their ancestors give them.
void CollectShown(Element* element, const Rect& clip, bool isRoot, std::vector<std::pair<Element*, Rect>>& out) {
    // A hidden element is skipped together with its whole subtree.
    if (!element->visible()) return;
    Rect visible = element->windowRect().intersect(clip);
    // The root is kept even when clipped away, because its children still have to be walked. It is
    // never added to `out` itself, so only real elements are timed.
    if (visible.empty() && !isRoot) return;
    if (!isRoot) out.push_back({element, visible});
    for (Element* child : element->children()) {
        // Page 0 means the child stands on no page. A child on a page is skipped unless its parent
        // currently shows that page.
        if (child->page() != 0 && !element->showsPage(child->page())) continue;
        // Each child's clip is its parent's visible part, so nesting narrows the clip the way
        // painting would.
        CollectShown(child, visible, false, out);
    }
}

void WhereTheTimeGoes(SkinWindow& window, int page) {
    const int pixels = window.width() * window.height();
    auto* buffer = static_cast<std::uint32_t*>(window.bufferPixels());

    // Filling with zero costs the same as clearing the whole 820x520 buffer to transparent before
    // a full repaint.
    double clearMs = AverageMs([&] { std::fill_n(buffer, pixels, 0u); });
    // Each sample builds and destroys a GdiplusCanvas, so this is the fixed cost of wrapping the
    // buffer for one repaint.
    double setupMs = AverageMs([&] { GdiplusCanvas canvas(window); });
    double presentMs = AverageMs([&] {
        POINT origin{0, 0};
        SIZE size{window.width(), window.height()};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // Presenting the whole frame every sample gives the cost of one full UpdateLayeredWindow,
        // independent of what changed.
        UpdateLayeredWindow(window.handle(), nullptr, nullptr, &size, window.bufferDc(), &origin, 0, &blend, ULW_ALPHA);
    });

    std::vector<std::pair<Element*, Rect>> shown;
    CollectShown(&window.root(), {0, 0, window.width(), window.height()}, true, shown);
    GdiplusCanvas canvas(window);
    std::map<std::string, std::pair<int, double>> byKind;
    std::vector<std::pair<double, Element*>> byElement;
    double elementsMs = 0;
    // Each shown element is drawn 30 times with its collected clip set before every draw, so one
    // element's clip never leaks into the next.
    for (auto& [element, clip] : shown) {
        Rect where = element->windowRect();
        double ms = AverageMs([&] {
            canvas.g.SetClip(Gdiplus::Rect(clip.left, clip.top, clip.width, clip.height));
            element->paint(canvas.g, where);
        });
        // Entries in byKind are created on first use. `first` counts elements of that kind and
        // `second` adds their average times.
        auto& kind = byKind[KindName(element->kind())];
        ++kind.first;
        kind.second += ms;
        byElement.push_back({ms, element});
        elementsMs += ms;
    }

    std::printf("page %d breakdown: clearing the 820x520 buffer: %.3f ms\n", page, clearMs);
    std::printf("page %d breakdown: GDI+ bitmap and graphics over the buffer: %.3f ms\n", page, setupMs);
    std::printf("page %d breakdown: all shown elements' drawing: %.3f ms\n", page, elementsMs);
    for (auto& [kind, figures] : byKind)
        std::printf("page %d breakdown:   %d %s: %.3f ms\n", page, figures.first, kind.c_str(), figures.second);
    // Sorting with reverse iterators puts the largest time first. Ties fall back to comparing
    // element pointers, which only decides the order among equal times.
    std::sort(byElement.rbegin(), byElement.rend());
    // At most the six costliest elements are printed, fewer when the page shows fewer.
    for (size_t i = 0; i < byElement.size() && i < 6; ++i) {
        Element* e = byElement[i].second;
        std::printf("page %d breakdown:   costliest #%zu: %s %s (%dx%d): %.3f ms\n", page, i + 1, KindName(e->kind()),
                    Printable(e->name()).c_str(), e->width(), e->height(), byElement[i].first);
    }
    std::printf("page %d breakdown: UpdateLayeredWindow: %.3f ms\n", page, presentMs);
}

// The frame skin covers the window; each way of putting it into the buffer, timed.
void SkinAlternatives(SkinWindow& window, const Picture& skin) {
    const int w = window.width(), h = window.height();
    auto* buffer = static_cast<std::uint32_t*>(window.bufferPixels());
    GdiplusCanvas canvas(window);
    // Only the picture's first frame is drawn in every variant below.
    Gdiplus::Bitmap& frame = skin.frame(0);
    std::printf("skin picture: %dx%d\n", skin.width(), skin.height());

    // The kit's Canvas covers the whole buffer with a clip of the full window, so DrawPicture is
    // timed stretching the skin to 820x520, like the GDI+ variants.
    Canvas kit{buffer, w, h, {0, 0, w, h}};
    std::printf("skin: the kit's DrawPicture onto the buffer's canvas (as painted now): %.3f ms\n",
                AverageMs([&] { DrawPicture(kit, skin, 0, {0, 0, w, h}); }));
    std::printf("skin: GDI+ DrawImage stretched to 820x520: %.3f ms\n",
                AverageMs([&] { canvas.g.DrawImage(&frame, 0, 0, w, h); }));
    // Each mode change below is followed by a timing and then undone, so every variant differs
    // from the baseline DrawImage in one setting only.
    canvas.g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    std::printf("skin: the same with CompositingModeSourceCopy: %.3f ms\n",
                AverageMs([&] { canvas.g.DrawImage(&frame, 0, 0, w, h); }));
    canvas.g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    canvas.g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeDefault);
    std::printf("skin: the same with PixelOffsetModeDefault: %.3f ms\n",
                AverageMs([&] { canvas.g.DrawImage(&frame, 0, 0, w, h); }));
    canvas.g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    std::printf("skin: DrawImage at its own size, no rectangle: %.3f ms\n",
                AverageMs([&] { canvas.g.DrawImage(&frame, 0, 0); }));
    // The clip is set to the full window, so it removes nothing. Only the cost of drawing with a
    // clip present is measured.
    canvas.g.SetClip(Gdiplus::Rect(0, 0, w, h));
    std::printf("skin: DrawImage stretched, with a clip set (as paintElement does): %.3f ms\n",
                AverageMs([&] { canvas.g.DrawImage(&frame, 0, 0, w, h); }));
    canvas.g.ResetClip();

    // The skin's premultiplied pixels copied once, then copied into the buffer in place of
    // clearing it and drawing the skin.
    if (skin.width() == w && skin.height() == h) {
        std::vector<std::uint32_t> cached(static_cast<size_t>(w) * h);
        Gdiplus::BitmapData data{};
        Gdiplus::Rect all(0, 0, w, h);
        data.Width = w;
        data.Height = h;
        data.Stride = w * 4;
        data.PixelFormat = PixelFormat32bppPARGB;
        data.Scan0 = cached.data();
        // With ImageLockModeUserInputBuf, GDI+ writes the locked pixels into `cached`, which Scan0
        // points at, converted to premultiplied ARGB. Unlocking leaves the copy in place.
        frame.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppPARGB,
                       &data);
        frame.UnlockBits(&data);
        std::printf("skin: memcpy of its cached premultiplied pixels (replaces clear + DrawImage): %.3f ms\n",
                    AverageMs([&] { std::memcpy(buffer, cached.data(), cached.size() * 4); }));
    }
}

// A label's text drawn with each text rendering hint, and the drawing of a cached picture
// of the same text instead.
void TextAlternatives(SkinWindow& window, Element& label) {
    GdiplusCanvas canvas(window);
    Rect where = label.windowRect();
    std::wstring text = Wide(label.text());
    // Carriage returns are removed so that each line break is a single newline for DrawString.
    text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
    const Gdiplus::Font& font = FontFor(label.textStyle().fontFace, label.textStyle().fontSize);
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 0));
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(where.left), static_cast<Gdiplus::REAL>(where.top),
                          static_cast<Gdiplus::REAL>(where.width), static_cast<Gdiplus::REAL>(where.height));
    std::printf("text: label %s, %zu characters, %d px\n", Printable(label.name()).c_str(), text.size(),
                label.textStyle().fontSize);
    struct Hint {
        Gdiplus::TextRenderingHint hint;
        const char* name;
    } hints[] = {{Gdiplus::TextRenderingHintAntiAliasGridFit, "AntiAliasGridFit (as a label's text is first drawn)"},
                 {Gdiplus::TextRenderingHintAntiAlias, "AntiAlias"},
                 {Gdiplus::TextRenderingHintSingleBitPerPixelGridFit, "SingleBitPerPixelGridFit"},
                 {Gdiplus::TextRenderingHintSystemDefault, "SystemDefault"}};
    // Each hint is set and then timed, so every measurement runs with its own hint only.
    for (const Hint& h : hints) {
        canvas.g.SetTextRenderingHint(h.hint);
        std::printf("text: DrawString with %s: %.3f ms\n", h.name,
                    AverageMs([&] { canvas.g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, layout,
                                                        &format, &brush); }));
    }
    // The default hint is restored before the cached-picture and TextPicture timings, so both run
    // with the same text setting as the window.
    canvas.g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    Gdiplus::Bitmap cached(where.width, where.height, PixelFormat32bppPARGB);
    {
        // The Graphics over the cached bitmap lives in its own scope, so it is gone before the
        // bitmap is drawn from below.
        Gdiplus::Graphics g(&cached);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
        Gdiplus::RectF local(0, 0, static_cast<Gdiplus::REAL>(where.width), static_cast<Gdiplus::REAL>(where.height));
        g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, local, &format, &brush);
    }
    std::printf("text: DrawImage of the same text drawn once into a %dx%d picture: %.3f ms\n", where.width,
                where.height, AverageMs([&] { canvas.g.DrawImage(&cached, where.left, where.top, where.width,
                                                                 where.height); }));
    Canvas kit{static_cast<std::uint32_t*>(window.bufferPixels()), window.width(), window.height(),
               {0, 0, window.width(), window.height()}};
    TextPicture picture;
    // The first draw happens before timing starts. The timed calls then measure the repeated draw
    // of the same text, the case the label describes as drawn once and then copied.
    picture.draw(canvas.g, kit, label.text(), where, label.textStyle());
    std::printf("text: the kit's TextPicture, drawn once and then copied (as painted now): %.3f ms\n",
                AverageMs([&] { picture.draw(canvas.g, kit, label.text(), where, label.textStyle()); }));
}

// A picture's first frame as premultiplied pixels, one row after another.
std::vector<std::uint32_t> PremultipliedPixels(const Picture& picture) {
    // The vector has width × height pixels with a stride of width × 4 bytes, so row y starts at
    // index y × width.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(picture.width()) * picture.height());
    Gdiplus::BitmapData data{};
    Gdiplus::Rect all(0, 0, picture.width(), picture.height());
    data.Width = picture.width();
    data.Height = picture.height();
    data.Stride = picture.width() * 4;
    data.PixelFormat = PixelFormat32bppPARGB;
    data.Scan0 = pixels.data();
    // Locking the first frame into the caller's buffer with ImageLockModeUserInputBuf fills
    // `pixels` in PARGB order. Unlocking leaves them there.
    picture.frame(0).LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                              PixelFormat32bppPARGB, &data);
    picture.frame(0).UnlockBits(&data);
    return pixels;
}

// Premultiplied source-over of `src` (w x h, stretched nearest-neighbour to `box`) into a
// buffer `stride` pixels wide, inside `clip`: what a kit-side blit would do.
void BlendInto(std::uint32_t* dst, int stride, const std::uint32_t* src, int w, int h, const Rect& box,
               const Rect& clip) {
    // Only the part of `box` inside `clip` is written. If none of it is inside, nothing is written
    // at all.
    Rect area = box.intersect(clip);
    if (area.empty()) return;
    std::vector<int> column(static_cast<size_t>(area.width));
    // Source columns are found by integer scaling, computed once per column. Stretching a
    // 100-pixel-wide picture to a 200-pixel box maps box offset 3 to source column 3 × 100 / 200 =
    // 1.
    for (int x = 0; x < area.width; ++x) column[x] = (area.left + x - box.left) * w / box.width;
    for (int y = area.top; y < area.bottom(); ++y) {
        // The same nearest-neighbour mapping chooses the source row once per destination row.
        const std::uint32_t* row = src + static_cast<size_t>((y - box.top) * h / box.height) * w;
        std::uint32_t* out = dst + static_cast<size_t>(y) * stride + area.left;
        for (int x = 0; x < area.width; ++x) {
            std::uint32_t s = row[column[x]];
            std::uint32_t a = s >> 24;
            // A fully opaque source pixel simply replaces the destination. A fully transparent
            // one, with alpha 0, leaves it untouched.
            if (a == 255) {
                out[x] = s;
            } else if (a != 0) {
                // Premultiplied source-over is out = s + d × (255 − a) / 255. Two channels are
                // done at a time in 32 bits: red and blue in `rb`, alpha and green shifted down in
                // `ag`.
                std::uint32_t d = out[x], k = 255 - a;
                std::uint32_t rb = (d & 0x00FF00FFu) * k + 0x00800080u;
                std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * k + 0x00800080u;
                // Adding 128 and then (x + (x >> 8)) >> 8 divides by 255 with rounding. For a
                // channel of 200 and k = 127: 25400 + 128 = 25528, plus 99 gives 25627, and
                // shifting by 8 gives 100, matching 200 × 127 / 255 ≈ 99.6.
                rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
                // For alpha and green, the same rounding is done but the results stay in the high
                // byte of each half. Masking with 0xFF00FF00 therefore puts them back in place
                // with no shift.
                ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
                out[x] = s + (rb | ag);
            }
        }
    }
}

// A picture box's picture put into the buffer in each way, timed.
void PictureAlternatives(SkinWindow& window, PictureBox& box) {
    const Picture* picture = box.picture();
    // A picture box with no picture is skipped and prints nothing.
    if (!picture) return;
    Rect where = box.windowRect();
    Rect all{0, 0, window.width(), window.height()};
    std::vector<std::uint32_t> pixels = PremultipliedPixels(*picture);
    // Opaque means every pixel has alpha 255. Only then can the BitBlt variant below, which copies
    // without blending, give the same frame.
    bool opaque = std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
    std::string name = Printable(box.name());
    std::printf("picture %s: %dx%d drawn into %dx%d, opaque: %s\n", name.c_str(), picture->width(), picture->height(),
                where.width, where.height, opaque ? "yes" : "no");

    GdiplusCanvas canvas(window);
    Canvas kit{static_cast<std::uint32_t*>(window.bufferPixels()), window.width(), window.height(), all};
    std::printf("picture %s: the kit's DrawPicture onto the buffer's canvas (as painted now): %.3f ms\n", name.c_str(),
                AverageMs([&] { DrawPicture(kit, *picture, 0, where); }));
    std::printf("picture %s: GDI+ DrawImage: %.3f ms\n", name.c_str(), AverageMs([&] {
                    canvas.g.DrawImage(&picture->frame(0), where.left, where.top, where.width, where.height);
                }));
    canvas.g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    std::printf("picture %s: GDI+ DrawImage with CompositingModeSourceCopy: %.3f ms\n", name.c_str(), AverageMs([&] {
                    canvas.g.DrawImage(&picture->frame(0), where.left, where.top, where.width, where.height);
                }));
    canvas.g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture->width();
    // A negative height makes the DIB section top-down, so its rows are in the same order as
    // `pixels` and one memcpy fills it.
    info.bmiHeader.biHeight = -picture->height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC source = CreateCompatibleDC(window.bufferDc());
    HBITMAP section = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section && bits) {
        std::memcpy(bits, pixels.data(), pixels.size() * 4);
        // The section has to be selected into a DC to be a blit source. The previous object is
        // kept so it can be selected back in before the section is deleted.
        HGDIOBJ previous = SelectObject(source, section);
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        std::printf("picture %s: GDI AlphaBlend from a premultiplied DIB section: %.3f ms\n", name.c_str(),
                    AverageMs([&] {
                        // With AC_SRC_ALPHA, AlphaBlend treats the source as premultiplied, which
                        // `pixels` already is. It also stretches the picture to the box's size.
                        GdiAlphaBlend(window.bufferDc(), where.left, where.top, where.width, where.height, source, 0,
                                      0, picture->width(), picture->height(), blend);
                    }));
        // BitBlt neither blends nor stretches, so it is timed only when the picture is opaque and
        // drawn at its own size.
        if (opaque && picture->width() == where.width && picture->height() == where.height)
            std::printf("picture %s: GDI BitBlt (opaque, unscaled): %.3f ms\n", name.c_str(), AverageMs([&] {
                            BitBlt(window.bufferDc(), where.left, where.top, where.width, where.height, source, 0, 0,
                                   SRCCOPY);
                        }));
        // The old object is restored before DeleteObject, because a bitmap still selected into a
        // DC cannot be deleted.
        SelectObject(source, previous);
        DeleteObject(section);
    }
    DeleteDC(source);
    std::printf("picture %s: own premultiplied blend loop over cached pixels: %.3f ms\n", name.c_str(),
                AverageMs([&] {
                    BlendInto(static_cast<std::uint32_t*>(window.bufferPixels()), window.width(), pixels.data(),
                              picture->width(), picture->height(), where, all);
                }));
}

// An edit box's two opaque rectangles (border, then white inside), each way.
void FillAlternatives(SkinWindow& window, Element& box) {
    Rect where = box.windowRect();
    GdiplusCanvas canvas(window);
    // The two brushes are opaque: gray 160 for the border and white for the inside.
    Gdiplus::SolidBrush border(Gdiplus::Color(255, 160, 160, 160)), white(Gdiplus::Color(255, 255, 255, 255));
    std::printf("fill: edit box %dx%d, GDI+ FillRectangle twice: %.3f ms\n", where.width, where.height,
                AverageMs([&] {
                    canvas.g.FillRectangle(&border, where.left, where.top, where.width, where.height);
                    canvas.g.FillRectangle(&white, where.left + 1, where.top + 1, where.width - 2, where.height - 2);
                }));
    auto* buffer = static_cast<std::uint32_t*>(window.bufferPixels());
    std::printf("fill: the same two rectangles written straight into the buffer: %.3f ms\n", AverageMs([&] {
                    // The first pass paints the whole box gray and the second paints the inside
                    // white one pixel in from each edge. The two passes leave a 1-pixel gray
                    // border, as the two FillRectangle calls do.
                    for (int y = where.top; y < where.bottom(); ++y)
                        std::fill_n(buffer + static_cast<size_t>(y) * window.width() + where.left, where.width,
                                    0xFFA0A0A0u);
                    for (int y = where.top + 1; y < where.bottom() - 1; ++y)
                        std::fill_n(buffer + static_cast<size_t>(y) * window.width() + where.left + 1,
                                    where.width - 2, 0xFFFFFFFFu);
                }));
    Canvas kit{buffer, window.width(), window.height(), {0, 0, window.width(), window.height()}};
    std::printf("fill: the kit's frameRect and fillRect (as painted now): %.3f ms\n", AverageMs([&] {
                    // frameRect draws the border and fillRect the inside, in the same order and
                    // colours as the two variants above.
                    kit.frameRect(where, {160, 160, 160});
                    kit.fillRect({where.left + 1, where.top + 1, where.width - 2, where.height - 2}, {255, 255, 255});
                }));
}

// Presenting the whole frame, and presenting only a changed rectangle of it.
void PresentAlternatives(SkinWindow& window, Element& changed) {
    POINT origin{0, 0};
    SIZE size{window.width(), window.height()};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    std::printf("present: UpdateLayeredWindow of the whole frame: %.3f ms\n", AverageMs([&] {
                    UpdateLayeredWindow(window.handle(), nullptr, nullptr, &size, window.bufferDc(), &origin, 0,
                                        &blend, ULW_ALPHA);
                }));
    BOOL sizeless = TRUE;
    // `sizeless` and `ok` start true and are ANDed with every call's result. One refused call in
    // the 30 samples is enough to mark the printed line as refused.
    double sizelessMs = AverageMs([&] {
        sizeless = UpdateLayeredWindow(window.handle(), nullptr, nullptr, nullptr, window.bufferDc(), &origin, 0,
                                       &blend, ULW_ALPHA) && sizeless;
    });
    std::printf("present: UpdateLayeredWindow of the whole frame, no size given (the window keeps its own): %.3f ms%s\n",
                sizelessMs, sizeless ? "" : " (refused)");
    Rect r = changed.windowRect();
    RECT dirty{r.left, r.top, r.right(), r.bottom()};
    UPDATELAYEREDWINDOWINFO info{};
    info.cbSize = sizeof info;
    info.psize = &size;
    info.hdcSrc = window.bufferDc();
    info.pptSrc = &origin;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    // The dirty rectangle is the changed element's window rectangle, so only that part of the
    // buffer is presented.
    info.prcDirty = &dirty;
    BOOL ok = TRUE;
    double ms = AverageMs([&] { ok = UpdateLayeredWindowIndirect(window.handle(), &info) && ok; });
    std::printf("present: UpdateLayeredWindowIndirect with a %dx%d dirty rectangle: %.3f ms%s\n", r.width, r.height,
                ms, ok ? "" : " (refused)");
    // What every present costs under Wine whatever it covers.
    RECT pixel{r.left, r.top, r.left + 1, r.top + 1};
    // A 1x1 dirty rectangle presents almost nothing, so this sample shows the fixed cost every
    // present pays.
    info.prcDirty = &pixel;
    ok = TRUE;
    ms = AverageMs([&] { ok = UpdateLayeredWindowIndirect(window.handle(), &info) && ok; });
    std::printf("present: UpdateLayeredWindowIndirect with a 1x1 dirty rectangle: %.3f ms%s\n", ms, ok ? "" : " (refused)");
    // The element's dirty rectangle is restored and the size removed, so this last variant differs
    // from the first Indirect one only in the missing size.
    info.prcDirty = &dirty;
    info.psize = nullptr;
    ok = TRUE;
    ms = AverageMs([&] { ok = UpdateLayeredWindowIndirect(window.handle(), &info) && ok; });
    std::printf("present: UpdateLayeredWindowIndirect with the %dx%d dirty rectangle, no size given: %.3f ms%s\n", r.width, r.height, ms, ok ? "" : " (refused)");
}

}  // namespace

int main() {
    const WindowDefinition& definition = resources::MainWindowDefinition();
    SkinWindow window(definition);
    window.show();
    // The first 300 ms of message handling let the window's first show and paints finish before
    // anything is measured.
    PumpFor(std::chrono::milliseconds(300));
    auto& tabs = window.get<TabControl>("选择夹EX1");

    std::printf("elements in the main window definition: %zu\n", definition.elements.size());
    std::printf("elements in the window (with any the kit made): %zu\n", window.elements().size());
    std::printf("window size: %dx%d\n", window.width(), window.height());
    std::printf("repaints timed per page: %d\n", kRepaints);
    if (const Picture* sprite = window.get<PictureBox>("图片框_小精灵").picture())
        std::printf("start page sprite: %d frames, first shown for %d ms\n", sprite->frameCount(),
                    sprite->frameDelayMs(0));

    bool allUnder5 = true;
    // Pages are numbered from 1. Each is made current and given 100 ms of message handling before
    // its repaints are timed.
    for (int page = 1; page <= tabs.pageCount(); ++page) {
        tabs.setCurrentPage(page);
        PumpFor(std::chrono::milliseconds(100));
        // A page that does not become current is reported and counted as a failure of the 5 ms
        // target. Its timings are skipped.
        if (tabs.currentPage() != page) {
            std::printf("page %d: could not be made current\n", page);
            allUnder5 = false;
            continue;
        }
        // An empty request measures a repaint with nothing asked for. The second run invalidates
        // the root before every paint, which forces a full redraw and present.
        Figures idle = TimeRepaints(window, [] {});
        std::printf("page %d: repaint with nothing asked for: avg %.3f ms, median %.3f ms, max %.3f ms\n", page,
                    idle.averageMs, idle.medianMs, idle.maxMs);
        Figures whole = TimeRepaints(window, [&] { window.root().invalidate(); });
        std::printf("page %d: repaint of the whole %dx%d window with %d elements shown, drawn and presented: avg %.2f "
                    "ms, median %.2f ms, max %.2f ms\n",
                    page, window.width(), window.height(), ShownElements(window), whole.averageMs, whole.medianMs,
                    whole.maxMs);
    }

    // Repaints that present a change, with the area the change covers.
    Rect changed, presented;
    for (int page = 1; page <= tabs.pageCount(); ++page) {
        // Switching from page 2 to page 1, and from page 1 to every other page, means each timed
        // repaint presents a real page switch.
        int other = page == 1 ? 2 : 1;
        Figures f = TimeChangedRepaints(window, [&] { tabs.setCurrentPage(other); }, [&] { tabs.setCurrentPage(page); },
                                        changed, presented);
        // Only these change repaints, plus pages that could not be made current, count toward the
        // 5 ms verdict. The no-op and whole-window timings do not.
        allUnder5 = allUnder5 && f.maxMs < 5.0;
        std::string what = "page " + std::to_string(page) + ": repaint after switching to it from page " +
                           std::to_string(other);
        PrintChangedRepaints(what.c_str(), f, changed, presented);
    }
    {
        tabs.setCurrentPage(1);
        auto& sprite = window.get<PictureBox>("图片框_小精灵");
        // Both steps call the sprite's timer, so every timed repaint follows one untimed timer
        // step and presents the result of one further step.
        Figures f = TimeChangedRepaints(window, [&] { sprite.timer(); }, [&] { sprite.timer(); }, changed, presented);
        allUnder5 = allUnder5 && f.maxMs < 5.0;
        PrintChangedRepaints("page 1: repaint for the next frame of the sprite", f, changed, presented);
    }
    {
        tabs.setCurrentPage(3);
        auto& box = window.get<EditBox>("编辑框_帐号");
        // The box gets focus so that its timer acts on the caret. Focus is cleared afterwards so
        // later measurements run with no focused box.
        window.setFocus(&box);
        Figures f = TimeChangedRepaints(window, [&] { box.timer(); }, [&] { box.timer(); }, changed, presented);
        allUnder5 = allUnder5 && f.maxMs < 5.0;
        PrintChangedRepaints("page 3: repaint for the caret's blink", f, changed, presented);
        window.setFocus(nullptr);
    }
    {
        tabs.setCurrentPage(3);
        Rect button = window.get<Element>("按钮EX_添加").windowRect();
        Point over{button.left + button.width / 2, button.top + button.height / 2};
        // The away point is 8 pixels below the button. Each round moves the mouse off first and
        // then over, so every timed repaint shows the button's change when hovered.
        Point away{over.x, button.bottom() + 8};
        Figures f = TimeChangedRepaints(window, [&] { MouseAt(window, away); }, [&] { MouseAt(window, over); },
                                        changed, presented);
        allUnder5 = allUnder5 && f.maxMs < 5.0;
        PrintChangedRepaints("page 3: repaint for the mouse coming over a button", f, changed, presented);
        // Moving the mouse away once more leaves the button unhovered for the measurements that
        // follow.
        MouseAt(window, away);
    }
    std::printf("every repaint under 5 ms: %s\n", allUnder5 ? "yes" : "no");

    // Coalescing, on the start page (whose animated sprite asks for paints of its own) and
    // on the entry form (which animates nothing).
    for (int page : {1, 3}) {
        tabs.setCurrentPage(page);
        PumpFor(std::chrono::milliseconds(100));
        // The idle baseline covers kSettle plus 50 ms, the same length the printed line reports.
        int idle = IdlePaints(window, kSettle + std::chrono::milliseconds(50));
        double burstMs = 0;
        int paints = PaintsForBurst(window, burstMs);
        std::printf("page %d: paints in %lld ms of idle message handling: %d\n", page,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(kSettle).count() + 50),
                    idle);
        std::printf("page %d: %d requestPaint calls from a worker thread took %.2f ms\n", page, kRequests, burstMs);
        std::printf("page %d: paints for the burst (until %lld ms after it): %d\n", page,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(kSettle).count()),
                    paints);
    }

    // Where the time of a repaint goes, page by page.
    for (int page = 1; page <= tabs.pageCount(); ++page) {
        tabs.setCurrentPage(page);
        PumpFor(std::chrono::milliseconds(50));
        WhereTheTimeGoes(window, page);
    }
    // Every frame-kind element in the definition gets the skin comparison, but only when its
    // normal skin picture loads from resources.
    for (const ElementDefinition& element : definition.elements)
        if (element.kind == ElementKind::Frame)
            if (auto skin = Picture::FromResource(element.skin.normal)) SkinAlternatives(window, *skin);
    TextAlternatives(window, window.get<Element>("标签EX17"));
    TextAlternatives(window, window.get<Element>("标签EX4"));
    PictureAlternatives(window, window.get<PictureBox>("图片框EX4"));
    PictureAlternatives(window, window.get<PictureBox>("图片框EX1"));
    // Page 4 is made current and given 50 ms of message handling before the third picture box is
    // timed.
    tabs.setCurrentPage(4);
    PumpFor(std::chrono::milliseconds(50));
    PictureAlternatives(window, window.get<PictureBox>("图片框EX8"));
    tabs.setCurrentPage(3);
    PumpFor(std::chrono::milliseconds(50));
    FillAlternatives(window, window.get<Element>("编辑框_帐号"));
    PresentAlternatives(window, window.get<Element>("编辑框_帐号"));
    // The alternatives above wrote straight into the frame buffer. This last repaint goes through
    // the window's own paint path once more before the program exits.
    window.paintNow();
    return 0;
}
