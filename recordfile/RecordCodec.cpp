#include "recordfile/RecordCodec.h"

#include "platform/runtime/PendingEvents.h"
#include "recordfile/Digest.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace recordfile {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// The digit pair of every byte value, so that encoding a byte is one lookup.
constexpr std::array<std::array<char, 2>, 256> kPairs = [] {
    std::array<std::array<char, 2>, 256> pairs{};
    for (int v = 0; v < 256; ++v) pairs[v] = {kDigits[v >> 4], kDigits[v & 15]};
    return pairs;
}();

// The value of every character as a digit: the digit table in either case; anything else
// counts as 0 (the program never writes such a character, so any fixed value would do).
constexpr std::array<unsigned char, 256> kDigitValues = [] {
    std::array<unsigned char, 256> values{};
    for (int v = 0; v < 16; ++v) {
        values[static_cast<unsigned char>(kDigits[v])] = static_cast<unsigned char>(v);
        if (v >= 10) values[static_cast<unsigned char>(kDigits[v] - 'A' + 'a')] = static_cast<unsigned char>(v);
    }
    return values;
}();

unsigned char DigitValue(char c) { return kDigitValues[static_cast<unsigned char>(c)]; }

// Output buffers grow a chunk at a time and are written through a pointer: growing them all
// at once would zero megabytes in one go, with no window message let through meanwhile.
constexpr size_t kChunk = 64 * 1024;

// Appends the digits of every byte XORed with `mask` to `text`.
void AppendHex(std::string_view bytes, unsigned char mask, std::string& text) {
    runtime::PendingEventsPump events;
    for (size_t done = 0; done < bytes.size();) {
        const size_t count = std::min(kChunk, bytes.size() - done);
        const size_t at = text.size();
        text.resize(at + 2 * count);
        char* out = text.data() + at;
        for (size_t i = 0; i < count; ++i) {
            const auto& pair = kPairs[static_cast<unsigned char>(bytes[done + i]) ^ mask];
            out[2 * i] = pair[0];
            out[2 * i + 1] = pair[1];
            events.afterStep();
        }
        done += count;
    }
}

// The bytes of the pieces of `hexText`, each XORed with `mask`. With `stopAtZero`, the
// result ends before the first zero byte and the rest is not decoded.
std::string ReadHex(std::string_view hexText, unsigned char mask, bool stopAtZero) {
    std::string bytes;
    bytes.reserve((hexText.size() + 1) / 2);
    const size_t pieces = (hexText.size() + 1) / 2;
    runtime::PendingEventsPump events;
    for (size_t done = 0; done < pieces;) {
        const size_t count = std::min(kChunk, pieces - done);
        const size_t at = bytes.size();
        bytes.resize(at + count);
        char* out = bytes.data() + at;
        for (size_t i = 0; i < count; ++i) {
            const size_t first = 2 * (done + i);
            unsigned value = DigitValue(hexText[first]);
            if (first + 1 < hexText.size()) value = value << 4 | DigitValue(hexText[first + 1]);  // else a one-digit piece
            const auto byte = static_cast<char>((value ^ mask) & 0xFF);
            events.afterStep();
            if (stopAtZero && byte == '\0') {
                bytes.resize(at + i);
                return bytes;
            }
            out[i] = byte;
        }
        done += count;
    }
    return bytes;
}

}  // namespace

std::string RecordFileTag(std::string_view keyText, const CryptoApi& api) {
    std::string digest = DigestHex(keyText, api);
    if (digest.size() < 11) return {};
    std::string tag = digest.substr(2, 9);
    for (char& c : tag) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return tag;
}

std::optional<std::string> EncodeRecordText(std::string_view recordText, std::string_view keyText,
                                            const CryptoApi& api) {
    // The tag first: without it nothing may be written, so there is no point in the body.
    std::string tag = RecordFileTag(keyText, api);
    if (tag.empty()) return std::nullopt;

    // One buffer for body and tag, reserved once; scrambling and writing the digits is one pass.
    std::string fileText;
    fileText.reserve(2 * recordText.size() + tag.size());
    AppendHex(recordText, ScrambleByte, fileText);
    fileText += tag;
    return fileText;
}

std::string DecodeRecordText(std::string_view fileText, std::string_view keyText, const CryptoApi& api) {
    std::string tag = RecordFileTag(keyText, api);
    if (tag.empty() || fileText.size() < tag.size()) return {};
    std::string_view end = fileText.substr(fileText.size() - tag.size());
    if (end != tag) return {};
    return ReadHex(fileText.substr(0, fileText.size() - tag.size()), ScrambleByte, true);
}

std::string BytesToHex(std::string_view bytes) {
    std::string text;
    text.reserve(2 * bytes.size());
    AppendHex(bytes, 0, text);
    return text;
}

std::string ByteToHex(int value) {
    std::string text;
    auto rest = static_cast<std::uint32_t>(value);
    do {
        text.insert(text.begin(), kDigits[rest & 15]);
        rest >>= 4;
    } while (rest != 0);
    if (text.size() % 2 != 0) text.insert(text.begin(), '0');
    return text;
}

std::string HexToBytes(std::string_view hexText) { return ReadHex(hexText, 0, false); }

int HexToInt(std::string_view hexText) {
    std::uint32_t value = 0;
    for (char c : hexText) value = value * 16 + DigitValue(c);
    return static_cast<int>(value);
}

}  // namespace recordfile
