#include "tests/ui/ScreenMenu.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "tests/ui/UiDriver.h"

namespace uitest {

namespace {

using Clock = std::chrono::steady_clock;

struct MenuSearch {
    DWORD processId;
    HWND found = nullptr;
};

BOOL CALLBACK MatchMenu(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<MenuSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (owner == search->processId && IsWindowVisible(window) && wcscmp(name, L"#32768") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Rows of the screen, top and bottom included.
struct Band {
    int top, bottom;
    bool operator==(const Band&) const = default;
};

// The highlighted band of the menu: the run of highlight-coloured pixels in a column just
// inside its left border, where no text is drawn.
std::optional<Band> HighlightedBand(HWND menu) {
    RECT r;
    if (!GetWindowRect(menu, &r)) return std::nullopt;
    const int height = r.bottom - r.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP column = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, column);
    BitBlt(memory, 0, 0, 1, height, screen, r.left + 4, r.top, SRCCOPY);
    SelectObject(memory, old);

    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);  // 0x00BBGGRR; the DIB holds 0x00RRGGBB
    const DWORD wanted = GetRValue(highlight) << 16 | GetGValue(highlight) << 8 | GetBValue(highlight);
    const auto* pixels = static_cast<const DWORD*>(bits);
    std::optional<Band> band;
    for (int y = 0; y < height; ++y) {
        if ((pixels[y] & 0xFFFFFF) != wanted) {
            if (band) break;
            continue;
        }
        if (!band) band = Band{r.top + y, r.top + y};
        band->bottom = r.top + y;
    }
    DeleteObject(column);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return band;
}

// Points the mouse at (x, y) until `shown` holds for the menu's highlighted band. The move
// is sent again while it is missing, one pixel apart, so that each is a move of its own.
bool PointUntil(HWND menu, int x, int y, const std::function<bool(const std::optional<Band>&)>& shown) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (int nudge = 0; Clock::now() < deadline; nudge ^= 1) {
        MoveMouse(x, y + nudge);
        const auto again = Clock::now() + std::chrono::milliseconds(250);
        while (Clock::now() < again) {
            if (!IsWindowVisible(menu)) return false;
            if (shown(HighlightedBand(menu))) return true;
            Sleep(5);
        }
    }
    return false;
}

}  // namespace

HWND ShownPopupMenu(DWORD processId) {
    MenuSearch search{processId};
    EnumWindows(MatchMenu, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ChooseFromScreenMenu(HWND menu, std::string_view rows, int item) {
    RECT r;
    if (!GetWindowRect(menu, &r)) return false;
    const int x = (r.left + r.right) / 2;

    // The first row is an item: it shows where the items begin and how high one is.
    std::optional<Band> first;
    if (!PointUntil(menu, x, r.top + 6, [&](const std::optional<Band>& band) {
            first = band;
            return band && band->top <= r.top + 6 && r.top + 6 <= band->bottom;
        }))
        return false;
    const int border = first->top - r.top;
    const int itemHeight = first->bottom - first->top + 1;
    const int items = static_cast<int>(std::count(rows.begin(), rows.end(), 'i'));
    const int separators = static_cast<int>(rows.size()) - items;
    const int separatorHeight = separators ? (r.bottom - r.top - 2 * border - items * itemHeight) / separators : 0;

    int top = r.top + border, seen = 0;
    for (char row : rows) {
        if (row == 'i' && seen++ == item) break;
        top += row == 'i' ? itemHeight : separatorHeight;
    }
    if (seen <= item) return false;
    const Band target{top, top + itemHeight - 1};
    const int centre = top + itemHeight / 2;
    if (!PointUntil(menu, x, centre, [&](const std::optional<Band>& band) { return band == target; })) return false;

    // The click chooses the item; it is sent again only while the menu still shows it. A menu
    // that went before any click chose nothing.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    bool clicked = false;
    while (Clock::now() < deadline && IsWindowVisible(menu)) {
        if (HighlightedBand(menu) != std::optional<Band>(target) &&
            !PointUntil(menu, x, centre, [&](const std::optional<Band>& band) { return band == target; }))
            break;
        LeftDown();
        LeftUp();
        clicked = true;
        const auto again = Clock::now() + std::chrono::milliseconds(2000);
        while (Clock::now() < again && IsWindowVisible(menu)) Sleep(5);
    }
    return clicked && !IsWindowVisible(menu);
}

}  // namespace uitest
