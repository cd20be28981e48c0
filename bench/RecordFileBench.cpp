// Loading and saving Data.TXT with 10,000 and 100,000 accounts, the way the program does:
// the load on a worker thread filling the record list, the save on the UI thread. Prints
// the times, the largest gap in the UI thread's event processing during each, and the
// peak working set.
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Files.h"
#include "platform/runtime/Threads.h"
#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/SuperListBox.h"
#include "recordfile/RecordCodec.h"
#include "recordfile/RecordLoader.h"
#include "recordfile/RecordSaver.h"
#include "recordfile/RecordText.h"

namespace {

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / frequency.QuadPart;
}

// A probe message, posted from another thread a fraction of a millisecond after the last
// one was handled: the time between two handled probes is a gap in event processing.
constexpr UINT kProbe = WM_APP + 7;
std::atomic<double> lastHandled{0};
std::atomic<bool> probeHandled{true};
double largestGap = 0;

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbe) {
        double now = Now();
        if (lastHandled > 0 && now - lastHandled > largestGap) largestGap = now - lastHandled;
        lastHandled = now;
        probeHandled = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Prober {
    HWND target;
    std::atomic<bool> running{true};
    std::thread thread;
    explicit Prober(HWND window) : target(window) {
        largestGap = 0;
        lastHandled = 0;
        thread = std::thread([this] {
            while (running) {
                if (probeHandled.exchange(false)) PostMessageW(target, kProbe, 0, 0);
                Sleep(0);
            }
        });
    }
    ~Prober() {
        running = false;
        thread.join();
        probeHandled = true;
    }
};

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::string RecordTextOf(int accounts) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(accounts);
    for (int i = 1; i <= accounts; ++i) {
        std::string n = std::to_string(i);
        rows.push_back({"游戏账号", "player_" + n, "Pa55word!" + n, "1380013" + n, "player" + n + "@example.com",
                        "11010119900101" + n, "张小明", "常用的号，绑定了手机" + n, "https://game.example.com/u/" + n});
    }
    return recordfile::JoinRecordText(rows, "----");
}

size_t PeakWorkingSetMb() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize / (1024 * 1024);
}

}  // namespace

int main() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = ProbeProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"BenchProbe";
    RegisterClassW(&cls);
    HWND probe = CreateWindowW(L"BenchProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);

    skinkit::WindowDefinition definition;
    definition.name = "Bench";
    definition.width = 820;
    definition.height = 520;
    skinkit::ElementDefinition listDefinition;
    listDefinition.name = "list";
    listDefinition.kind = skinkit::ElementKind::SuperListBox;
    listDefinition.left = 47;
    listDefinition.top = 94;
    listDefinition.width = 756;
    listDefinition.height = 420;
    listDefinition.fontSize = 14;
    definition.elements.push_back(listDefinition);
    skinkit::SkinWindow window(definition);
    auto& list = window.get<skinkit::SuperListBox>("list");
    const int widths[] = {40, 80, 100, 120, 90, 120, 0, 0, 130, 0, 60};
    for (int c = 0; c < 11; ++c) list.InsertColumn(c + 1, widths[c], "", c == 10 ? 2 : c == 0 ? 0 : 6, true);
    list.SetRowHeight(30);
    window.show();
    recordfile::SetRecordList(&list);
    const std::vector<int> columns(recordfile::RecordFieldColumns.begin(), recordfile::RecordFieldColumns.end());
    const std::string path = recordfile::RecordFilePath();

    for (int accounts : {10000, 100000}) {
        const std::string recordText = RecordTextOf(accounts);
        runtime::WriteWholeFileSafely(path, *recordfile::EncodeRecordText(recordText, recordfile::TagKeyText));
        std::printf("%d accounts (record text %.1f MB)\n", accounts, recordText.size() / 1e6);

        double loadTime, loadGap;
        {
            Prober prober(probe);
            double start = Now();
            runtime::StartThread(recordfile::LoadRecordsThread);
            Sleep(1);
            while (recordfile::LoadRunning() || list.GetRowCount() < accounts) {
                Pump();
                Sleep(1);
            }
            loadTime = Now() - start;
            Pump();
            loadGap = largestGap;
        }
        std::printf("  load until the list holds every row: %8.0f ms\n", loadTime * 1e3);
        std::printf("  largest gap in UI events during it:  %8.1f ms\n", loadGap * 1e3);

        double saveTime, saveGap;
        bool saved;
        {
            Prober prober(probe);
            Sleep(5);
            Pump();
            double start = Now();
            saved = recordfile::SaveListToFile(list, path, columns, "----").outcome == recordfile::SaveResult::Written;
            saveTime = Now() - start;
            Pump();
            saveGap = largestGap;
        }
        bool same = recordfile::DecodeRecordText(runtime::ReadWholeFile(path), recordfile::TagKeyText) == recordText;
        std::printf("  save (SaveListToFile):               %8.0f ms%s\n", saveTime * 1e3,
                    saved && same ? "" : "  (FILE DIFFERS)");
        std::printf("  largest gap in UI events during it:  %8.1f ms (target: at most 50 ms)\n", saveGap * 1e3);

        double paintMax = 0, paintSum = 0;
        for (int step = 0; step < 50; ++step) {
            list.ScrollToRow(1 + step * (accounts / 50));
            double us = static_cast<double>(window.paintNow());
            paintSum += us;
            if (us > paintMax) paintMax = us;
        }
        std::printf("  repaint while scrolling the list:    avg %.1f ms, max %.1f ms\n", paintSum / 50e3, paintMax / 1e3);
        std::printf("  peak working set so far:             %8zu MB\n", PeakWorkingSetMb());
    }
    DeleteFileA(path.c_str());
    recordfile::SetRecordList(nullptr);
    return 0;
}
