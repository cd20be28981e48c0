// Throughput of the record file codec against a plain loop doing the same work, and the
// longest stretch without event processing while a large save encodes.
#include "bench/RealisticAccounts.h"
#include "platform/runtime/PendingEvents.h"
#include "recordfile/RecordCodec.h"
#include "recordfile/RecordText.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace recordfile;
using bench::RealisticRecordText;

double Seconds() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / frequency;
}

// The same XOR and hexadecimal work as the codec, as a plain loop with no event processing.
std::string ReferenceEncode(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text(2 * bytes.size(), '\0');
    char* out = text.data();
    for (char c : bytes) {
        unsigned char b = static_cast<unsigned char>(c) ^ ScrambleByte;
        *out++ = digits[b >> 4];
        *out++ = digits[b & 15];
    }
    return text;
}

std::string ReferenceDecode(const std::string& text) {
    static const auto values = [] {
        std::vector<unsigned char> v(256, 0);
        for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<unsigned char>(i);
        for (int i = 0; i < 6; ++i) v['A' + i] = v['a' + i] = static_cast<unsigned char>(10 + i);
        return v;
    }();
    std::string bytes(text.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((values[static_cast<unsigned char>(text[2 * i])] << 4 |
                                      values[static_cast<unsigned char>(text[2 * i + 1])]) ^ ScrambleByte);
    }
    return bytes;
}

// Best of a few runs, in seconds.
template <class Work>
double BestTime(Work work) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        double start = Seconds();
        work();
        best = std::min(best, Seconds() - start);
    }
    return best;
}

// What the codec's event processing costs per byte when nothing is waiting.
double PendingEventsCallNanoseconds() {
    constexpr int kCalls = 10'000'000;
    double seconds = BestTime([] {
        runtime::PendingEventsPump events;
        for (int i = 0; i < kCalls; ++i) events.afterStep();
    });
    return seconds / kCalls * 1e9;
}

double MegabytesPerSecond(size_t bytes, double seconds) { return bytes / 1e6 / seconds; }

void MeasureThroughput(size_t accounts) {
    const std::string recordText = RealisticRecordText(accounts, 12345);
    const std::string fileText = EncodeRecordText(recordText, TagKeyText).value();
    const std::string body = fileText.substr(0, fileText.size() - 9);
    if (DecodeRecordText(fileText, TagKeyText) != recordText || ReferenceDecode(body) != recordText ||
        ReferenceEncode(recordText) != body) {
        std::printf("MISMATCH between codec and reference\n");
    }

    size_t sink = 0;
    double encode = BestTime([&] { sink += EncodeRecordText(recordText, TagKeyText)->size(); });
    double decode = BestTime([&] { sink += DecodeRecordText(fileText, TagKeyText).size(); });
    std::string room((fileText.size() + 1) / 2, '\0');
    double readExactly = BestTime([&] { sink += ReadFileTextInto(fileText, TagKeyText, room.data()).length; });
    double tag = BestTime([&] { sink += RecordFileTag(TagKeyText).size(); });
    // The codec's hexadecimal loops alone, without the tag: the same loops as in the whole
    // calls (the scrambling is part of the table lookup there and costs nothing extra).
    double encodeHex = BestTime([&] { sink += BytesToHex(recordText).size(); });
    double decodeHex = BestTime([&] { sink += HexToBytes(body).size(); });
    double referenceEncode = BestTime([&] { sink += ReferenceEncode(recordText).size(); });
    double referenceDecode = BestTime([&] { sink += ReferenceDecode(body).size(); });

    const size_t n = recordText.size();
    std::printf("record text of %zu accounts: %.2f MB (%zu bytes)\n", accounts, n / 1e6, n);
    std::printf("  tag (one digest) alone:           %8.2f ms\n", tag * 1e3);
    std::printf("  encode, whole call:               %8.1f MB/s\n", MegabytesPerSecond(n, encode));
    std::printf("  decode, whole call:               %8.1f MB/s\n", MegabytesPerSecond(n, decode));
    std::printf("  read exactly (the loader's):      %8.1f MB/s\n", MegabytesPerSecond(n, readExactly));
    std::printf("  encode, hex part alone:           %8.1f MB/s\n", MegabytesPerSecond(n, encodeHex));
    std::printf("  decode, hex part alone:           %8.1f MB/s\n", MegabytesPerSecond(n, decodeHex));
    std::printf("  reference encode (no events):     %8.1f MB/s\n", MegabytesPerSecond(n, referenceEncode));
    std::printf("  reference decode (no events):     %8.1f MB/s\n", MegabytesPerSecond(n, referenceDecode));
    std::printf("  encode / reference:               %8.2f\n", referenceEncode / encode);
    std::printf("  decode / reference:               %8.2f\n", referenceDecode / decode);
    std::printf("  encode / reference, without tag:  %8.2f\n", referenceEncode / encodeHex);
    std::printf("  decode / reference, without tag:  %8.2f\n", referenceDecode / decodeHex);
    if (sink == 0) std::printf("(nothing measured)\n");
}

// The gap measurement: a message-only window notes the time of every WM_APP it is handed.
// A helper thread posts the next WM_APP a little after the previous one was handled; the
// pause keeps the helper from refilling the queue within the same round of event processing,
// which would never end. A measured gap is therefore never shorter than the real one.
std::atomic<double> lastHandled{0};
std::atomic<long> handledCount{0};
double largestGap = 0;

LRESULT CALLBACK GapWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        double now = Seconds();
        largestGap = std::max(largestGap, now - lastHandled.load());
        lastHandled = now;
        ++handledCount;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void MeasureLargestGap(size_t accounts) {
    const std::string recordText = RealisticRecordText(accounts, 777);

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = GapWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "CodecBenchGap";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, nullptr);
    if (!window) {
        std::printf("could not create the measuring window\n");
        return;
    }

    constexpr double kRepostPause = 0.0002;
    std::atomic<bool> done{false};
    std::thread poster([&] {
        long posted = 0;
        while (!done) {
            if (handledCount.load() == posted && Seconds() - lastHandled.load() >= kRepostPause) {
                ++posted;
                PostMessageA(window, WM_APP, 0, 0);
            }
            std::this_thread::yield();
        }
    });

    double start = Seconds();
    lastHandled = start;
    handledCount = 0;
    largestGap = 0;
    std::optional<std::string> fileText = EncodeRecordText(recordText, TagKeyText);
    double end = Seconds();
    largestGap = std::max(largestGap, end - lastHandled.load());  // the stretch after the last round
    done = true;
    poster.join();
    DestroyWindow(window);

    std::printf("encoding %.2f MB (%zu accounts) with a window on the thread:\n", recordText.size() / 1e6, accounts);
    std::printf("  time:                             %8.1f ms\n", (end - start) * 1e3);
    std::printf("  rounds that handled a message:    %8ld\n", handledCount.load());
    std::printf("  largest gap between rounds:       %8.2f ms\n", largestGap * 1e3);
    std::printf("  encoded file text:                %8zu characters\n", fileText ? fileText->size() : 0);
}

}  // namespace

int main() {
    std::printf("one ProcessPendingEvents call (queue empty): %.1f ns\n", PendingEventsCallNanoseconds());
    MeasureThroughput(10'000);
    MeasureThroughput(100'000);
    MeasureLargestGap(100'000);
    return 0;
}
