// How long a click waits while a load fills the record list: 100,000 and 300,000 accounts
// loaded from Data.TXT into a shown list on the loader's thread, as the program does (the
// first fill, then a reload that refills the list), while another thread clicks a button of
// the same window with real input (SendInput) and measures from the click until the
// button's click handler has run. Target: the largest wait during a fill at most 50 ms,
// while the rows still show as they arrive.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/EventPump.h"
#include "bench/RealisticAccounts.h"
#include "mainwindow/RecordColumns.h"
#include "mainwindow/RecordListAccounts.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Threads.h"
#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/SuperListBox.h"
#include "recordfile/RecordCodec.h"
#include "recordfile/RecordFile.h"

namespace {

using bench::Pump;
using bench::PumpUntil;

double Now() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / frequency.QuadPart;
}

// The main window's record list as the program sets it up, beside a side button.
struct ListWindow {
    std::unique_ptr<skinkit::SkinWindow> window;
    skinkit::SuperListBox* list = nullptr;
    skinkit::Element* button = nullptr;
    std::unique_ptr<mainwindow::RecordListAccounts> accounts;
    std::unique_ptr<recordfile::RecordFile> records;
    std::atomic<int> loadsFinished{0};
    ListWindow() {
        skinkit::WindowDefinition definition;
        definition.name = "ClickBench";
        definition.width = 820;
        definition.height = 520;
        skinkit::ElementDefinition side;
        side.name = "side";
        side.kind = skinkit::ElementKind::Button;
        side.left = 0;
        side.top = 94;
        side.width = 40;
        side.height = 42;
        side.text = "页";
        skinkit::ElementDefinition listDefinition;
        listDefinition.name = "list";
        listDefinition.kind = skinkit::ElementKind::SuperListBox;
        listDefinition.left = 47;
        listDefinition.top = 94;
        listDefinition.width = 756;
        listDefinition.height = 420;
        listDefinition.fontSize = 14;
        definition.elements = {side, listDefinition};
        window = std::make_unique<skinkit::SkinWindow>(definition);
        list = &window->get<skinkit::SuperListBox>("list");
        button = window->find("side");
        mainwindow::SetUpRecordListColumns(*list);
        accounts = std::make_unique<mainwindow::RecordListAccounts>(*list);
        records = std::make_unique<recordfile::RecordFile>(*accounts,
                                                           [this](recordfile::LoadFinding) { ++loadsFinished; });
    }
};

void SendClick() {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

struct Waits {
    std::vector<double> ms;
    double largest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    double median() const {
        if (ms.empty()) return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

// Clicks the button over and over, 10 ms after each click was handled, until `stop`; each
// wait runs from SendInput until the click handler ran.
class Clicker {
public:
    Clicker(ListWindow& w) : handled_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
        w.button->onClick = [this] {
            handledAt_ = Now();
            SetEvent(handled_);
        };
        RECT place;
        GetWindowRect(w.window->handle(), &place);
        skinkit::Rect r = w.button->windowRect();
        SetCursorPos(place.left + r.left + r.width / 2, place.top + r.top + r.height / 2);
    }
    ~Clicker() { CloseHandle(handled_); }

    void start() {
        stop_ = false;
        done_ = false;
        waits_.ms.clear();
        thread_ = std::thread([this] {
            while (!stop_) {
                double sent = Now();
                SendClick();
                if (WaitForSingleObject(handled_, 5000) != WAIT_OBJECT_0) {
                    waits_.ms.push_back(5000);
                    continue;
                }
                waits_.ms.push_back((handledAt_ - sent) * 1e3);
                Sleep(10);
            }
            done_ = true;
        });
    }
    // The UI thread keeps handling events until the last click has been answered.
    Waits finish() {
        stop_ = true;
        PumpUntil([this] { return done_.load(); });
        thread_.join();
        return waits_;
    }

private:
    HANDLE handled_;
    std::atomic<double> handledAt_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
    Waits waits_;
};

void Measure(int accounts) {
    const std::string path = recordfile::RecordFilePath();
    runtime::WriteWholeFileSafely(
        path, *recordfile::EncodeRecordText(bench::RealisticRecordText(accounts, 2024), recordfile::TagKeyText));
    ListWindow w;
    w.window->show();
    Pump();
    Clicker clicker(w);

    // A few clicks with nothing loading, for comparison.
    clicker.start();
    const double idleUntil = Now() + 0.5;
    PumpUntil([&] { return Now() > idleUntil; });
    Waits idle = clicker.finish();

    for (const char* fill : {"first fill", "reload (refill)", "reload (refill)", "reload (refill)"}) {
        const int paintsBefore = w.window->paintCount();
        const int loadsBefore = w.loadsFinished;
        clicker.start();
        const double start = Now();
        runtime::StartThread(recordfile::RecordFile::LoadRecordsThread, w.records.get());
        PumpUntil([&] { return w.loadsFinished > loadsBefore; });
        const double took = Now() - start;
        Waits waits = clicker.finish();
        Pump();
        const int paints = w.window->paintCount() - paintsBefore;
        std::printf("  %-16s %7.0f ms, %4d paints (one every %5.1f ms), %3zu clicks: median wait %5.1f ms, "
                    "largest %6.1f ms (target: at most 50 ms)%s\n",
                    fill, took * 1e3, paints, paints ? took * 1e3 / paints : 0.0, waits.ms.size(), waits.median(),
                    waits.largest(), w.list->GetRowCount() == accounts ? "" : "  (ROWS MISSING)");
    }
    std::printf("  idle             %3zu clicks: median wait %5.1f ms, largest %6.1f ms\n", idle.ms.size(),
                idle.median(), idle.largest());
    DeleteFileA(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = {100000, 300000};
    if (argc == 2) sizes = {std::atoi(argv[1])};
    for (int accounts : sizes) {
        std::printf("%d accounts:\n", accounts);
        Measure(accounts);
        std::fflush(stdout);
    }
    return 0;
}
