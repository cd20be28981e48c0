#pragma once
#include <string>

namespace runtime {

// Replaces the clipboard's content with `text` (code page 936) as CF_TEXT, and tells the
// clipboard that the text is Chinese (PRC) so that readers of CF_UNICODETEXT get the right
// characters on any system locale. False when the clipboard cannot be opened.
bool PutTextOnClipboard(const std::string& text);

// The clipboard's CF_TEXT content, or the empty text.
std::string ClipboardText();

}  // namespace runtime
