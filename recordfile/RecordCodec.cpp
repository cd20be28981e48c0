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

// The value of every character as a digit: the digit table in either case. Anything else is
// marked with kNotADigit; the lenient decoding counts it as 0 (the program never writes such
// a character, so any fixed value would do).
constexpr unsigned char kNotADigit = 0x10;
constexpr std::array<unsigned char, 256> kDigitValues = [] {
    std::array<unsigned char, 256> values{};
    values.fill(kNotADigit);
    for (int v = 0; v < 16; ++v) {
        values[static_cast<unsigned char>(kDigits[v])] = static_cast<unsigned char>(v);
        if (v >= 10) values[static_cast<unsigned char>(kDigits[v] - 'A' + 'a')] = static_cast<unsigned char>(v);
    }
    return values;
}();

unsigned char DigitValue(char c) { return kDigitValues[static_cast<unsigned char>(c)] & 0x0F; }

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

// Writes the bytes of the pieces of `hexText`, each XORed with `mask`, to `out` (room for
// one byte per piece) and gives their number. With `stopAtZero`, the bytes end before the
// first zero byte and the rest is not decoded.
size_t ReadHexInto(std::string_view hexText, unsigned char mask, bool stopAtZero, char* out,
                   runtime::PendingEventsPump& events) {
    const size_t pieces = (hexText.size() + 1) / 2;
    const size_t whole = hexText.size() / 2;
    for (size_t i = 0; i < whole; ++i) {
        const unsigned value = DigitValue(hexText[2 * i]) << 4 | DigitValue(hexText[2 * i + 1]);
        const auto byte = static_cast<char>((value ^ mask) & 0xFF);
        events.afterStep();
        if (stopAtZero && byte == '\0') return i;
        out[i] = byte;
    }
    if (pieces > whole) {  // a one-digit piece at the end
        const auto byte = static_cast<char>((DigitValue(hexText.back()) ^ mask) & 0xFF);
        events.afterStep();
        if (stopAtZero && byte == '\0') return whole;
        out[whole] = byte;
    }
    return pieces;
}

// ReadHexInto a new text, grown a chunk at a time.
std::string ReadHex(std::string_view hexText, unsigned char mask, bool stopAtZero) {
    std::string bytes;
    const size_t pieces = (hexText.size() + 1) / 2;
    bytes.reserve(pieces);
    runtime::PendingEventsPump events;
    for (size_t done = 0; done < pieces;) {
        const size_t count = std::min(kChunk, pieces - done);
        const size_t at = bytes.size();
        bytes.resize(at + count);
        const size_t read = ReadHexInto(hexText.substr(2 * done, 2 * count), mask, stopAtZero, bytes.data() + at, events);
        if (read < count) {
            bytes.resize(at + read);
            return bytes;
        }
        done += count;
    }
    return bytes;
}

// Writes the bytes of the digit pairs of `body`, each XORed with `mask`, to `out`; false
// unless every character is a digit and no byte is zero. One pass, checked as it goes, so
// that reading exactly costs no more than reading.
bool ReadHexExactlyInto(std::string_view body, unsigned char mask, char* out) {
    if (body.size() % 2 != 0) return false;
    runtime::PendingEventsPump events;
    const auto* text = reinterpret_cast<const unsigned char*>(body.data());
    unsigned marks = 0;
    bool zero = false;
    for (size_t i = 0; i < body.size() / 2; ++i) {
        const unsigned high = kDigitValues[text[2 * i]], low = kDigitValues[text[2 * i + 1]];
        marks |= high | low;
        const auto byte = static_cast<unsigned char>((high << 4 | low) ^ mask);
        zero |= byte == 0;
        out[i] = static_cast<char>(byte);
        events.afterStep();
    }
    return (marks & kNotADigit) == 0 && !zero;
}

// The body of a file text that ends with `tag`; nullopt for any other text or no tag.
std::optional<std::string_view> BodyBeforeTag(std::string_view fileText, std::string_view tag) {
    if (tag.empty() || fileText.size() < tag.size()) return std::nullopt;
    if (fileText.substr(fileText.size() - tag.size()) != tag) return std::nullopt;
    return fileText.substr(0, fileText.size() - tag.size());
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
    const std::optional<std::string_view> body = BodyBeforeTag(fileText, RecordFileTag(keyText, api));
    return body ? ReadHex(*body, ScrambleByte, true) : std::string();
}

FileTextRead ReadFileTextInto(std::string_view fileText, std::string_view keyText, char* out, const CryptoApi& api) {
    const std::string tag = RecordFileTag(keyText, api);
    if (tag.empty()) return {FileTextReading::NoDigest, 0};
    const std::optional<std::string_view> body = BodyBeforeTag(fileText, tag);
    if (!body) return {FileTextReading::NoTag, 0};
    if (!ReadHexExactlyInto(*body, ScrambleByte, out)) return {FileTextReading::Damaged, 0};
    return {FileTextReading::RecordText, body->size() / 2};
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
