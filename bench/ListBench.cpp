// How the record list copes with a large account book: filling 100,000 rows the way the
// loader does (from a worker thread, while the UI thread runs and paints), then painting
// it at the top, the middle and the bottom. The list's own drawing of a scrolled frame should
// stay under 2 ms; the rest of a repaint is mostly Wine's present.
#include <windows.h>

#include <algorithm>
#include <utility>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "mainwindow/RecordColumns.h"
#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/SuperListBox.h"

using namespace skinkit;

namespace {

constexpr int kRows = 100000;
constexpr int kSteps = 50;
constexpr UINT kFilledMessage = WM_APP + 0x301;

const char* const kCategories[] = {"游戏", "邮箱", "社交", "购物", "银行卡", "论坛"};
const char* const kNames[] = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨帆"};
const char* const kNotes[] = {"常用帐号", "备用，勿删", "2019年注册", "", "密保问题：小学名称", "已绑定微信"};

// The eleven texts of a row, as the loader would set them (code page 936 bytes).
std::vector<std::string> RowTexts(int row) {
    std::string n = std::to_string(row);
    unsigned seed = static_cast<unsigned>(row) * 2654435761u;
    return {
        n,
        kCategories[row % 6],
        "player" + n,
        "Pw#" + std::to_string(seed % 1000000) + "x",
        "138" + std::to_string(10000000 + seed % 89999999),
        "user" + n + "@qq.com",
        "11010519" + std::to_string(80000000 + seed % 9999999) + "2X",
        kNames[(row / 7) % 6],
        std::string(kNotes[row % 6]) + (row % 3 ? "" : " 第" + n + "号"),
        "https://www.example.com/login?id=" + n,
        "打开网址",
    };
}

WindowDefinition BenchWindow() {
    WindowDefinition w;
    w.name = "ListBench";
    w.width = 820;
    w.height = 520;
    ElementDefinition background;
    background.name = "background";
    background.kind = ElementKind::PictureBox;
    background.width = 820;
    background.height = 520;
    ElementDefinition list;
    list.name = "超级列表框EX_簿藏";
    list.kind = ElementKind::SuperListBox;
    list.left = 32;
    list.top = 40;
    list.width = 756;
    list.height = 420;
    list.fontSize = 14;
    w.elements = {background, list};
    return w;
}

struct Timing {
    double averageMs = 0;
    double maxMs = 0;
    void add(long long us) {
        averageMs += us / 1000.0 / kSteps;
        maxMs = std::max(maxMs, us / 1000.0);
    }
};

long long Microseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since).count();
}

// The list's own drawing into the window's frame buffer, without the rest of the window
// and without presenting the frame.
long long PaintListOnly(SkinWindow& window, SuperListBox& list) {
    auto start = std::chrono::steady_clock::now();
    Gdiplus::Bitmap canvas(window.root().width(), window.root().height(), window.root().width() * 4,
                           PixelFormat32bppPARGB, static_cast<BYTE*>(window.bufferPixels()));
    Gdiplus::Graphics g(&canvas);
    Rect where = list.windowRect();
    g.SetClip(Gdiplus::Rect(where.left, where.top, where.width, where.height));
    list.paint(g, where);
    return Microseconds(start);
}

// After each of kSteps scroll steps of three rows (a wheel notch) from `firstRow`: the
// window's repaint, and the list's part of it. `presented` is the largest area a repaint
// presented.
std::pair<Timing, Timing> PaintWhileScrolling(SkinWindow& window, SuperListBox& list, int firstRow, Rect& presented) {
    Timing whole, own;
    presented = {};
    for (int step = 0; step < kSteps; ++step) {
        list.ScrollToRow(firstRow + step * 3);
        whole.add(window.paintNow());
        Rect area = window.presentedArea();
        if (area.width * area.height > presented.width * presented.height) presented = area;
        own.add(PaintListOnly(window, list));
    }
    return {whole, own};
}

}  // namespace

int main() {
    SkinWindow window(BenchWindow());
    auto& list = window.get<SuperListBox>("超级列表框EX_簿藏");
    mainwindow::SetUpRecordListColumns(list);
    window.show();

    // The texts are made beforehand so that only the list's own work is timed.
    std::vector<std::vector<std::string>> texts;
    texts.reserve(kRows);
    for (int row = 1; row <= kRows; ++row) texts.push_back(RowTexts(row));

    DWORD uiThread = GetCurrentThreadId();
    double fillMs = 0;
    std::thread loader([&] {
        auto start = std::chrono::steady_clock::now();
        list.DeleteAllRows();
        for (int i = 0; i < kRows; ++i) {
            int row = list.AppendRow(true);
            for (int column = 1; column <= 11; ++column) list.SetCellText(row, column, texts[i][column - 1]);
            list.Refresh();
        }
        fillMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        PostThreadMessageW(uiThread, kFilledMessage, 0, 0);
    });
    // The UI thread keeps handling its messages (and painting on request) during the fill.
    int paintsBefore = window.paintCount();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == kFilledMessage) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    loader.join();
    int paintsDuringFill = window.paintCount() - paintsBefore;

    std::printf("rows filled: %d\n", list.GetRowCount());
    std::printf("fill time (AppendRow deferred + 11 SetCellText + Refresh per row, worker thread): %.0f ms\n", fillMs);
    std::printf("fill time per row: %.2f us\n", fillMs * 1000.0 / kRows);
    std::printf("paints by the UI thread during the fill: %d\n", paintsDuringFill);

    struct Place {
        const char* name;
        int firstRow;
    } places[] = {{"top", 1}, {"middle", kRows / 2}, {"bottom", kRows - kSteps * 3}};
    for (const Place& place : places) {
        Rect presented;
        auto [whole, own] = PaintWhileScrolling(window, list, place.firstRow, presented);
        std::printf("repaint at the %s, average over %d scroll steps: %.2f ms\n", place.name, kSteps, whole.averageMs);
        std::printf("repaint at the %s, max over %d scroll steps: %.2f ms\n", place.name, kSteps, whole.maxMs);
        std::printf("list's own drawing at the %s, average: %.2f ms (target: at most 2 ms)\n", place.name,
                    own.averageMs);
        std::printf("list's own drawing at the %s, max: %.2f ms\n", place.name, own.maxMs);
        // Every one of these frames shows a change (the list moved by three rows): the list's
        // area is redrawn and presented; what the repaint costs beyond the list's drawing is
        // clearing that area, the elements under the list and Wine's present.
        std::printf("rest of the repaint at the %s (clearing, what lies under the list, Wine's present), average: "
                    "%.2f ms\n",
                    place.name, whole.averageMs - own.averageMs);
        std::printf("area presented by a scroll step's repaint at the %s: %dx%d (the list: %dx%d)\n", place.name,
                    presented.width, presented.height, list.width(), list.height());
    }
    {
        // The mouse going from one row to the next and back, as the system reports it.
        Rect rows = list.CellRect(list.FirstVisibleRow() + 2, 3);
        Point first{rows.left + rows.width / 2, rows.top + rows.height / 2};
        Point next{first.x, first.y + list.RowHeight()};
        Timing hover;
        Rect presented;
        for (int step = 0; step < kSteps; ++step) {
            Point p = step % 2 ? first : next;
            SendMessageW(window.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
            hover.add(window.paintNow());
            presented = window.presentedArea();
        }
        std::printf("repaint for the mouse going to the next row, average: %.2f ms, max: %.2f ms, presented: %dx%d\n",
                    hover.averageMs, hover.maxMs, presented.width, presented.height);
    }
    list.SelectRow(kRows, true);
    std::printf("last row visible at the bottom: %s\n", list.FirstVisibleRow() + 12 >= kRows ? "yes" : "no");
    return 0;
}
