#include "mainwindow/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace mainwindow {

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// A host and path: something after the scheme, with no spaces, quotes or control characters
// that could make the shell read it as more than one argument.
bool PlainAddress(const std::string& rest) {
    if (rest.empty() || rest[0] == '/' || rest[0] == '.') return false;
    return std::none_of(rest.begin(), rest.end(), [](char c) {
        auto b = static_cast<unsigned char>(c);
        return b <= ' ' || b == '"' || b == 0x7F;
    });
}

}  // namespace

std::optional<std::string> WebAddressToOpen(const std::string& text) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string prefix = scheme;
        if (StartsWithIgnoringCase(text, prefix) && PlainAddress(text.substr(prefix.size()))) return text;
    }
    if (StartsWithIgnoringCase(text, "www.") && PlainAddress(text.substr(4))) return "http://" + text;
    return std::nullopt;
}

}  // namespace mainwindow
