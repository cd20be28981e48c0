// Loading and saving Data.TXT with 10,000, 100,000 and 300,000 realistic accounts, the way
// the program does: the load on a worker thread filling the record list of a shown window,
// the save on the UI thread.
//
// For each size the benchmark prints the load split into its steps (the loader's own
// routines, timed one by one), the whole load against reading the same file and decoding
// it with a plain loop, and, from a fresh process that does nothing else (so that its peak
// working set is the load's): window shown -> list full, the peak working set, and the
// largest gap in the UI thread's event handling during the load and during a save.
//
//   RecordFileBench.exe                  all of it
//   RecordFileBench.exe window <count>   the fresh process: loads the file there, then saves
#include <windows.h>
#include <psapi.h>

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
#include "platform/runtime/Texts.h"
#include "platform/runtime/Threads.h"
#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/SuperListBox.h"
#include "recordfile/RecordCodec.h"
#include "recordfile/RecordFile.h"
#include "recordfile/RecordText.h"

namespace {

using bench::Pump;
using bench::PumpUntil;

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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A probe message, posted from another thread about a millisecond after the last one was
// handled: the time between two handled probes is a gap in event handling (at most a
// millisecond longer than the real one). The poster sleeps in between, so it takes no core
// from the load on this two-core machine.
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

HWND ProbeWindow() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = ProbeProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"BenchProbe";
    RegisterClassW(&cls);
    return CreateWindowW(L"BenchProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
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
                Sleep(1);
            }
        });
    }
    ~Prober() {
        running = false;
        thread.join();
        probeHandled = true;
    }
};

size_t PeakWorkingSetMb() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize / (1024 * 1024);
}

// The main window's record list, as the program sets it up, and its record file.
struct ListWindow {
    std::unique_ptr<skinkit::SkinWindow> window;
    skinkit::SuperListBox* list = nullptr;
    std::unique_ptr<mainwindow::RecordListAccounts> accounts;
    std::unique_ptr<recordfile::RecordFile> records;
    ListWindow() {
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
        window = std::make_unique<skinkit::SkinWindow>(definition);
        list = &window->get<skinkit::SuperListBox>("list");
        mainwindow::SetUpRecordListColumns(*list);
        accounts = std::make_unique<mainwindow::RecordListAccounts>(*list);
        records = std::make_unique<recordfile::RecordFile>(*accounts);
    }
};

// Starts a load on its thread, as the program does, and returns once every row is in the
// list and the repaint it asked for has been handled.
double LoadUntilFull(ListWindow& window, int accounts) {
    const double start = Now();
    runtime::StartThread(recordfile::RecordFile::LoadRecordsThread, window.records.get());
    PumpUntil([&] { return !window.records->LoadRunning() && window.list->GetRowCount() >= accounts; });
    return Now() - start;
}

// What the whole load is compared with: the same file read into memory and decoded with
// a plain loop.
double ReadAndDecodeRaw(const std::string& path, size_t& decodedLines) {
    const double start = Now();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    const auto length = static_cast<size_t>(size.QuadPart);
    std::unique_ptr<char[]> text(new char[length]);
    DWORD read = 0;
    ReadFile(file, text.get(), static_cast<DWORD>(length), &read, nullptr);
    CloseHandle(file);
    static const auto values = [] {
        std::vector<unsigned char> v(256, 0);
        for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<unsigned char>(i);
        for (int i = 0; i < 6; ++i) v['A' + i] = v['a' + i] = static_cast<unsigned char>(10 + i);
        return v;
    }();
    const size_t bytes = (read - 9) / 2;
    std::unique_ptr<char[]> decoded(new char[bytes]);
    for (size_t i = 0; i < bytes; ++i) {
        decoded[i] = static_cast<char>((values[static_cast<unsigned char>(text[2 * i])] << 4 |
                                        values[static_cast<unsigned char>(text[2 * i + 1])]) ^
                                       recordfile::ScrambleByte);
    }
    const double seconds = Now() - start;
    // Counting what was decoded keeps the loop from being dropped.
    decodedLines = static_cast<size_t>(std::count(decoded.get(), decoded.get() + bytes, '\n'));
    return seconds;
}

// The loader's steps, one by one, with the routines it uses; the accounts go into the list
// through the main window's seam.
void PrintLoadSteps(ListWindow& window, const std::string& path) {
    window.list->DeleteAllRows();
    double t = Now();
    runtime::FileBuffer file = runtime::ReadFileBuffer(path);
    const double read = Now() - t;

    t = Now();
    std::unique_ptr<char[]> record(new char[(file.size + 1) / 2]);
    const std::string_view recordText(
        record.get(), recordfile::ReadFileTextInto(file.bytes(), recordfile::TagKeyText, record.get()).length);
    const double decode = Now() - t;
    t = Now();
    file = runtime::FileBuffer();
    const double freeFile = Now() - t;

    t = Now();
    size_t pos = 0;
    size_t lines = 0;
    recordfile::AccountLine line;
    while (recordfile::NextAccountLine(recordText, pos, line)) lines += line.line.empty() ? 0 : 1;
    const double walk = Now() - t;

    t = Now();
    std::vector<std::vector<recordfile::AccountFields>> batches;
    pos = 0;
    while (recordfile::NextAccountLine(recordText, pos, line)) {
        if (line.line.empty()) continue;
        if (batches.empty() || batches.back().size() == 1000) batches.emplace_back().reserve(1000);
        batches.back().push_back(line.fields);
    }
    const double cells = Now() - t;

    t = Now();
    int firstNumber = 1;
    for (const auto& batch : batches) {
        window.accounts->AppendAccounts(batch, firstNumber);
        firstNumber += static_cast<int>(batch.size());
    }
    const double add = Now() - t;
    t = Now();
    record.reset();
    const double freeRecord = Now() - t;

    std::printf("  load, step by step (the loader's routines, one after another):\n");
    std::printf("    read the file into a buffer          %7.1f ms\n", read * 1e3);
    std::printf("    decode it into the record text       %7.1f ms\n", decode * 1e3);
    std::printf("    free the file text                   %7.1f ms\n", freeFile * 1e3);
    std::printf("    walk lines and fields (%zu lines)  %7.1f ms\n", lines, walk * 1e3);
    std::printf("    walk again, cutting the batches      %7.1f ms\n", cells * 1e3);
    std::printf("    make the rows' cells and add them    %7.1f ms   (the list's seam, 1,000 a batch)\n", add * 1e3);
    std::printf("    free the record text                 %7.1f ms\n", freeRecord * 1e3);
}

void MeasureInThisProcess(int accounts, const std::string& path) {
    ListWindow list;
    list.window->show();
    PrintLoadSteps(list, path);

    std::vector<double> loads, raws;
    size_t decodedLines = 0;
    for (int run = 0; run < 3; ++run) {
        list.list->DeleteAllRows();
        Pump();
        loads.push_back(LoadUntilFull(list, accounts));
        raws.push_back(ReadAndDecodeRaw(path, decodedLines));
    }
    const double load = Median(loads), raw = Median(raws);
    std::printf("  whole load (thread start -> every row in the list), median of 3:  %7.1f ms\n", load * 1e3);
    std::printf("  read the file + plain hex-decode loop, median of 3:               %7.1f ms\n", raw * 1e3);
    std::printf("  ratio whole load / read and decode:  %5.2f   (target: at most 4)\n", load / raw);
}

// The fresh process: a window shows, the load fills its list, then the list is saved.
int WindowProcess(int accounts) {
    HWND probe = ProbeWindow();
    ListWindow list;
    const std::string path = recordfile::RecordFilePath();

    double load, loadGap;
    // The window's first frame (about 50 ms here, fonts and a whole present) comes before
    // the load and is not counted in its gaps.
    list.window->show();
    Pump();
    {
        Prober prober(probe);
        Sleep(5);
        Pump();
        load = LoadUntilFull(list, accounts);
        loadGap = largestGap;
    }
    const size_t peakAfterLoad = PeakWorkingSetMb();
    const bool full = list.list->GetRowCount() == accounts;

    double save, saveGap;
    bool saved;
    {
        Prober prober(probe);
        Sleep(5);
        Pump();
        const double start = Now();
        saved = list.records->SaveListToFile(path, "----").outcome == recordfile::SaveResult::Written;
        save = Now() - start;
        Pump();
        saveGap = largestGap;
    }
    std::printf("  window shown -> list full:            %7.0f ms   (target at 100,000: at most 500 ms)%s\n",
                load * 1e3, full ? "" : "  (ROWS MISSING)");
    std::printf("  largest gap in UI events during it:   %7.1f ms   (target: at most 50 ms)\n", loadGap * 1e3);
    std::printf("  peak working set after the load:      %7zu MB   (target: 150 MB at 100,000, 400 MB at 300,000)\n",
                peakAfterLoad);
    std::printf("  save (SaveListToFile):                %7.0f ms%s\n", save * 1e3, saved ? "" : "  (NOT WRITTEN)");
    std::printf("  largest gap in UI events during it:   %7.1f ms   (target: at most 50 ms)\n", saveGap * 1e3);
    std::printf("  peak working set after the save:      %7zu MB\n", PeakWorkingSetMb());
    return 0;
}

bool RunWindowProcess(int accounts) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string command = "\"" + std::string(exe) + "\" window " + std::to_string(accounts);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::fflush(stdout);
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "window") return WindowProcess(std::atoi(argv[2]));

    const std::string path = recordfile::RecordFilePath();
    for (int accounts : {10000, 100000, 300000}) {
        std::string fileText;
        {
            const std::string recordText = bench::RealisticRecordText(accounts, 2024);
            fileText = *recordfile::EncodeRecordText(recordText, recordfile::TagKeyText);
            std::printf("%d accounts (record text %.1f MB, file %.1f MB)\n", accounts, recordText.size() / 1e6,
                        fileText.size() / 1e6);
        }
        runtime::WriteWholeFileSafely(path, fileText);
        if (accounts <= 100000) MeasureInThisProcess(accounts, path);
        std::printf("  in a fresh process:\n");
        if (!RunWindowProcess(accounts)) std::printf("  (the fresh process could not be started)\n");
        std::fflush(stdout);
        if (runtime::ReadWholeFile(path) != fileText) std::printf("  (THE SAVED FILE DIFFERS FROM THE LOADED ONE)\n");
    }
    DeleteFileA(path.c_str());
    return 0;
}
