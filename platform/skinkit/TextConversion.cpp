/*
 * Converts between the program's GB18030 bytes and UTF-16, either one character at a time or for
 * whole texts. Four-byte codes become a linear number. That number is looked up in kFourByteRuns
 * for the basic plane, or counted directly for the supplementary planes. Two-byte codes are looked
 * up in kTwoByteCharacters first, whose entries override code page 936; other two-byte codes go
 * through Windows' code page 936 conversion. Wide and Narrow walk a text with CharacterLength,
 * CharacterToWide and CharacterBytes, and Wide first tries a single code page 936 call.
 */
#include "platform/skinkit/TextConversion.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace skinkit {

namespace {

constexpr UINT kCodePage936 = 936;
constexpr wchar_t kNoCharacter = 0xFFFD;

// A run of consecutive four-byte codes for consecutive characters: code first + k is character + k
// for each k below count. kFourByteRuns must be sorted by first and begin with a run at 0 for the
// binary search in FourByteCharacter.
struct FourByteRun {
    unsigned first;  // the run's first code, counted from 81 30 81 30
    char32_t character;
    unsigned count;
};
// kTwoByteCharacters must be sorted by code, because TwoByteEntryOfCode searches it with
// lower_bound.
struct TwoByteCharacter {
    unsigned code;  // lead byte << 8 | trail byte
    char32_t character;
};
#include "platform/skinkit/Gb18030Tables.inc"

// Four-byte codes beyond the basic plane follow one another from 90 30 81 30 = U+10000.
constexpr unsigned kFirstSupplementaryCode = (0x90 - 0x81) * 12600;
constexpr unsigned kLastBasicPlaneCode = 39419;  // 84 31 A4 39 = U+FFFF

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }
bool IsTrailOfTwo(unsigned char byte) { return InRange(byte, 0x40, 0x7E) || InRange(byte, 0x80, 0xFE); }

// The code's place in order, each byte counted within its own range: 81 30 81 30 gives 0, and 90
// 30 81 30 gives 15 × 12600 = kFirstSupplementaryCode. It reads four bytes, so the view must hold
// at least four.
unsigned FourByteCode(std::string_view bytes) {
    auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    return (((b(0) - 0x81) * 10 + (b(1) - 0x30)) * 126 + (b(2) - 0x81)) * 10 + (b(3) - 0x30);
}

// The inverse of FourByteCode. Tracing 189000: the last digit is 0, giving 0x30; 18900 % 126 is 0,
// giving 0x81; 150 % 10 is 0, giving 0x30; 15 gives 0x81 + 15 = 0x90.
std::string FourByteBytes(unsigned code) {
    std::string bytes(4, '\0');
    bytes[3] = static_cast<char>(0x30 + code % 10);
    code /= 10;
    bytes[2] = static_cast<char>(0x81 + code % 126);
    code /= 126;
    bytes[1] = static_cast<char>(0x30 + code % 10);
    bytes[0] = static_cast<char>(0x81 + code / 10);
    return bytes;
}

// For U+1F600, the subtraction leaves 0xF600, which gives D800 + 0x3D = D83D and DC00 + 0x200 =
// DE00.
std::wstring Utf16(char32_t c) {
    if (c < 0x10000) return std::wstring(1, static_cast<wchar_t>(c));
    c -= 0x10000;
    return {static_cast<wchar_t>(0xD800 + (c >> 10)), static_cast<wchar_t>(0xDC00 + (c & 0x3FF))};
}

// Supplementary codes count straight up from U+10000 and stop at U+10FFFF. Basic-plane codes go
// through the runs, and a code in a gap between runs, or beyond kLastBasicPlaneCode, is no
// character.
char32_t FourByteCharacter(unsigned code) {
    if (code >= kFirstSupplementaryCode) {
        char32_t c = 0x10000 + (code - kFirstSupplementaryCode);
        return c <= 0x10FFFF ? c : kNoCharacter;
    }
    if (code > kLastBasicPlaneCode) return kNoCharacter;
    // upper_bound finds the first run that starts after code, so the run before it is the last one
    // that starts at or before code.
    auto run = std::upper_bound(std::begin(kFourByteRuns), std::end(kFourByteRuns), code,
                                [](unsigned n, const FourByteRun& r) { return n < r.first; });
    --run;  // the first run starts at 0
    return code - run->first < run->count ? run->character + (code - run->first) : kNoCharacter;
}

// Scans the runs linearly; gives nullopt for a basic-plane character that has no four-byte code.
std::optional<unsigned> FourByteCodeOf(char32_t c) {
    if (c >= 0x10000) return kFirstSupplementaryCode + (c - 0x10000);
    for (const FourByteRun& run : kFourByteRuns)
        if (c >= run.character && c - run.character < run.count) return run.first + (c - run.character);
    return std::nullopt;
}

// The table entry for a two-byte code, or null when code page 936 alone decides what the code
// means.
const TwoByteCharacter* TwoByteEntryOfCode(unsigned code) {
    auto found = std::lower_bound(std::begin(kTwoByteCharacters), std::end(kTwoByteCharacters), code,
                                  [](const TwoByteCharacter& t, unsigned n) { return t.code < n; });
    return found != std::end(kTwoByteCharacters) && found->code == code ? found : nullptr;
}

// Code page 936's bytes for `c` when it has a code that reads back as `c`.
std::string CodePage936Bytes(wchar_t c) {
    char bytes[4];
    BOOL usedDefault = FALSE;
    // WC_NO_BEST_FIT_CHARS together with usedDefault rejects substituted characters, and the round
    // trip below rejects bytes that read back as a different character.
    int length = WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof bytes, nullptr,
                                     &usedDefault);
    if (length <= 0 || usedDefault) return {};
    wchar_t back[2];
    if (MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, bytes, length, back, 2) != 1 || back[0] != c)
        return {};
    return std::string(bytes, static_cast<size_t>(length));
}

bool IsPrivateUse(wchar_t c) { return c >= 0xE000 && c <= 0xF8FF; }

}  // namespace

// Gives 0 only for empty text. Bytes 0x80 and 0xFF count as single bytes. So does a lead byte
// whose following bytes fit neither pattern, such as 81 30 at the end of the text.
size_t CharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    if (!InRange(b(0), 0x81, 0xFE) || text.size() < 2) return 1;
    if (IsTrailOfTwo(b(1))) return 2;
    if (text.size() >= 4 && InRange(b(1), 0x30, 0x39) && InRange(b(2), 0x81, 0xFE) && InRange(b(3), 0x30, 0x39))
        return 4;
    return 1;
}

std::wstring CharacterToWide(std::string_view bytes) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() == 4) return Utf16(FourByteCharacter(FourByteCode(bytes)));
    if (bytes.size() == 2) {
        if (const TwoByteCharacter* entry = TwoByteEntryOfCode(b(0) << 8 | b(1))) return Utf16(entry->character);
    } else if (bytes.size() == 1 && b(0) < 0x80) {
        return std::wstring(1, static_cast<wchar_t>(b(0)));
    }
    // Single bytes from 0x80 up, and two-byte codes with no table entry, go to code page 936; any
    // result other than exactly one unit is no character.
    wchar_t unit[2];
    int length = MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                     unit, 2);
    return length == 1 ? std::wstring(1, unit[0]) : std::wstring(1, kNoCharacter);
}

// Tries ASCII first, then code page 936 checked against the table, then the table itself, and
// finally a four-byte code; gives empty when none fits.
std::string CharacterBytes(char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return {};
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    if (c < 0x10000) {
        std::string bytes = CodePage936Bytes(static_cast<wchar_t>(c));
        // A code that GB18030 gives another character is not this one's.
        auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
        // A one-byte result, such as 0x80 for €, is kept as it is.
        if (bytes.size() == 1 || (bytes.size() == 2 && !TwoByteEntryOfCode(b(0) << 8 | b(1)))) return bytes;
        for (const TwoByteCharacter& entry : kTwoByteCharacters)
            if (entry.character == c) return {static_cast<char>(entry.code >> 8), static_cast<char>(entry.code & 0xFF)};
    }
    std::optional<unsigned> code = FourByteCodeOf(c);
    return code ? FourByteBytes(*code) : std::string();
}

std::wstring Wide(std::string_view text) {
    if (text.empty()) return {};
    // Texts in code page 936 alone, the usual case, go in one call; the private-use
    // characters it gives may stand for two-byte codes that GB18030 reads otherwise.
    int length = MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0);
    if (length > 0) {
        std::wstring wide(static_cast<size_t>(length), L'\0');
        MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                            wide.data(), length);
        // When the conversion fails (length 0) or gives private-use characters, the text is
        // decoded by the per-character walk below instead.
        if (std::none_of(wide.begin(), wide.end(), IsPrivateUse)) return wide;
    }
    std::wstring wide;
    // CharacterLength gives at least 1 for text that is not empty, so each step advances; bytes
    // that form no character come out as U+FFFD.
    for (size_t at = 0; at < text.size();) {
        size_t size = CharacterLength(text.substr(at));
        wide += CharacterToWide(text.substr(at, size));
        at += size;
    }
    return wide;
}

std::string Narrow(std::wstring_view utf16) {
    std::string bytes;
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A high surrogate followed by a low one is combined, so D83D DE00 gives U+1F600. Any
        // other unit is passed on as it is, and CharacterBytes gives no bytes for a lone
        // surrogate.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        bytes += CharacterBytes(c);
    }
    return bytes;
}

}  // namespace skinkit
