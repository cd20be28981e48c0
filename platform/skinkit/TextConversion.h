#pragma once
#include <string>
#include <string_view>

// The program's texts are bytes in GB18030 as a Chinese-locale Windows writes them: ASCII and
// the two-byte characters of code page 936, "€" as code page 936's single byte 0x80, and the
// four-byte codes of GB18030 for every other character, so that any character typed or pasted
// can be kept. Windows converts the code page 936 part; the four-byte part is converted here,
// because Wine has no code page 54936. Bytes that form no character are kept as they are and
// shown as U+FFFD.
namespace skinkit {

// How many bytes the character at the start of `text` takes: 1, 2 or 4. A byte that starts
// no character counts as one of its own.
size_t CharacterLength(std::string_view text);

// One character's bytes (as CharacterLength cut them) as UTF-16: one unit, or a surrogate
// pair; U+FFFD when they form no character.
std::wstring CharacterToWide(std::string_view bytes);

// The bytes of one character; empty for a surrogate code point, which is no character.
std::string CharacterBytes(char32_t codePoint);

// Whole texts. A lone surrogate in `utf16` is no character and gives no bytes.
std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view utf16);

}  // namespace skinkit
