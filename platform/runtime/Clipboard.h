#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace runtime {

// Replaces the clipboard's content with `text` (the program's bytes) as CF_TEXT, and tells the
// clipboard that the text is Chinese (PRC) so that readers of CF_UNICODETEXT get the right
// characters on any system locale. `owner` is the program's window that opens the clipboard
// and owns what is put there: Windows refuses SetClipboardData after EmptyClipboard on a
// clipboard opened with no window (Wine accepts it). False when the clipboard cannot be
// opened or takes nothing.
bool PutTextOnClipboard(const std::string& text, HWND owner);

// The same for a copier that has the text as UTF-16 as well (an edit box): that goes on
// first, unchanged, as CF_UNICODETEXT.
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
