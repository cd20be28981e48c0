#include "platform/runtime/Clipboard.h"

#include <algorithm>
#include <cstring>

namespace runtime {

namespace {

// Another program may hold the clipboard for a moment; a few short retries ride that out
// without hanging when it holds it for long.
bool OpenClipboardBriefly(HWND owner) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    return false;
}

class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner) : open_(OpenClipboardBriefly(owner)) {}
    ~ClipboardSession() {
        if (open_) CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    bool open() const { return open_; }

private:
    bool open_;
};

// Hands a copy of `data` to the open clipboard; on failure the memory stays ours and is freed.
bool PutOnClipboard(UINT format, const void* data, size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return false;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory)) return true;
    GlobalFree(memory);
    return false;
}

bool PutTextOnOpenClipboard(const std::string& text) {
    if (!PutOnClipboard(CF_TEXT, text.c_str(), text.size() + 1)) return false;
    const LCID chinesePrc = 0x0804;
    PutOnClipboard(CF_LOCALE, &chinesePrc, sizeof chinesePrc);
    return true;
}

// The open clipboard's text in `format`, up to its terminating zero but never beyond its
// memory; nothing when the clipboard does not offer that format.
template <class Char>
std::optional<std::basic_string<Char>> TextOnClipboard(UINT format) {
    HANDLE data = GetClipboardData(format);
    if (!data) return std::nullopt;
    std::basic_string<Char> text;
    if (const auto* chars = static_cast<const Char*>(GlobalLock(data))) {
        const Char* end = chars + GlobalSize(data) / sizeof(Char);
        text.assign(chars, std::find(chars, end, Char{}));
        GlobalUnlock(data);
    }
    return text;
}

}  // namespace

bool PutTextOnClipboard(const std::string& text, HWND owner) {
    ClipboardSession session(owner);
    if (!session.open()) return false;
    EmptyClipboard();
    return PutTextOnOpenClipboard(text);
}

bool PutTextOnClipboard(const std::string& text, const std::wstring& unicodeText, HWND owner) {
    ClipboardSession session(owner);
    if (!session.open()) return false;
    EmptyClipboard();
    PutOnClipboard(CF_UNICODETEXT, unicodeText.c_str(), (unicodeText.size() + 1) * sizeof(wchar_t));
    return PutTextOnOpenClipboard(text);
}

std::string ClipboardText() {
    ClipboardSession session(nullptr);
    if (!session.open()) return {};
    return TextOnClipboard<char>(CF_TEXT).value_or(std::string());
}

PastedText ClipboardTextToPaste(HWND owner) {
    ClipboardSession session(owner);
    if (!session.open()) return {};
    PastedText found;
    found.unicodeText = TextOnClipboard<wchar_t>(CF_UNICODETEXT);
    if (!found.unicodeText) found.text = TextOnClipboard<char>(CF_TEXT);
    return found;
}

}  // namespace runtime
