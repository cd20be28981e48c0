#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace runtime {

// Replaces the clipboard's content with `text` (code page 936) as CF_TEXT, and tells the
// clipboard that the text is Chinese (PRC) so that readers of CF_UNICODETEXT get the right
// characters on any system locale. False when the clipboard cannot be opened.
bool PutTextOnClipboard(const std::string& text);

// The same for a copier that has the text as UTF-16 as well (an edit box): that goes on
// first, unchanged, as CF_UNICODETEXT. `owner` is the window that opens the clipboard.
bool PutTextOnClipboard(const std::string& text, const std::wstring& unicodeText, HWND owner);

// The clipboard's CF_TEXT content, or the empty text.
std::string ClipboardText();

// What a paste finds on the clipboard: nothing when it holds no text or cannot be opened.
struct PastedText {
    std::optional<std::wstring> unicodeText;  // CF_UNICODETEXT: the system offers it for any text
    std::optional<std::string> text;          // CF_TEXT, looked at only when there is no CF_UNICODETEXT
};
PastedText ClipboardTextToPaste(HWND owner);

}  // namespace runtime
