/*
 * Cuts byte strings at their first zero byte, as a copy or as a view, and writes integers as
 * decimal text.
 */
#include "platform/runtime/Texts.h"

namespace runtime {

std::string BytesToText(std::string_view bytes) { return std::string(TextOfBytes(bytes)); }

std::string_view TextOfBytes(std::string_view bytes) {
    size_t zero = bytes.find('\0');
    // Without a zero byte, all the bytes are text.
    return zero == std::string_view::npos ? bytes : bytes.substr(0, zero);
}

std::string DecimalText(long long value) { return std::to_string(value); }

}  // namespace runtime
