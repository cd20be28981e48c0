#pragma once
#include <string>
#include <string_view>

// Texts are byte strings: code page 936, with GB18030's four-byte codes for what it lacks
// (the skin kit converts them, in TextConversion.h). These helpers never convert them.
namespace runtime {

// Bytes as text: the text ends before the first zero byte.
std::string BytesToText(std::string_view bytes);
// The same text as a view into the bytes, without a copy.
std::string_view TextOfBytes(std::string_view bytes);

// An integer as decimal text, without leading zeros or spaces.
std::string DecimalText(long long value);

// True when `byte` starts a double-byte character of code page 936. 0x80 is a character of
// its own ("€"), and 0xFF starts none.
inline bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace runtime
