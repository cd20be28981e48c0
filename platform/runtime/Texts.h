#pragma once
#include <string>
#include <string_view>

// Texts are byte strings in code page 936 (see the design notes); these helpers never
// convert them.
namespace runtime {

// Bytes as text: the text ends before the first zero byte.
std::string BytesToText(std::string_view bytes);
// The same text as a view into the bytes, without a copy.
std::string_view TextOfBytes(std::string_view bytes);

// An integer as decimal text, without leading zeros or spaces.
std::string DecimalText(long long value);

// True when `byte` starts a double-byte character of code page 936.
inline bool IsLeadByte(unsigned char byte) { return byte >= 0x80; }

}  // namespace runtime
