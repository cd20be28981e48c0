#pragma once
#include <optional>
#include <string>

namespace mainwindow {

// The address to hand to the shell for a cell's text, when the text is a web address:
// "http://" or "https://" (any case) followed by an address, or "www." followed by one
// (opened as "http://www..."). Anything else, the empty text included, gives nothing: it
// might name a program or a file.
std::optional<std::string> WebAddressToOpen(const std::string& text);

}  // namespace mainwindow
