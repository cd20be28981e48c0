#include "platform/runtime/Clipboard.h"

#include <windows.h>

#include <cstring>

namespace runtime {

namespace {

// Another program may hold the clipboard for a moment; a few short retries ride that out
// without hanging when it holds it for long.
bool OpenClipboardBriefly() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(10);
    }
    return false;
}

struct ClipboardSession {
    bool open = OpenClipboardBriefly();
    ~ClipboardSession() {
        if (open) CloseClipboard();
    }
};

HGLOBAL GlobalCopy(const void* data, size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return nullptr;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(memory);
    return memory;
}

}  // namespace

bool PutTextOnClipboard(const std::string& text) {
    ClipboardSession session;
    if (!session.open) return false;
    EmptyClipboard();
    HGLOBAL textMemory = GlobalCopy(text.c_str(), text.size() + 1);
    if (!textMemory) return false;
    if (!SetClipboardData(CF_TEXT, textMemory)) {
        GlobalFree(textMemory);
        return false;
    }
    const LCID chinesePrc = 0x0804;
    HGLOBAL localeMemory = GlobalCopy(&chinesePrc, sizeof chinesePrc);
    if (localeMemory && !SetClipboardData(CF_LOCALE, localeMemory)) GlobalFree(localeMemory);
    return true;
}

std::string ClipboardText() {
    ClipboardSession session;
    if (!session.open) return {};
    HANDLE data = GetClipboardData(CF_TEXT);
    if (!data) return {};
    const char* text = static_cast<const char*>(GlobalLock(data));
    if (!text) return {};
    std::string copy(text, strnlen(text, GlobalSize(data)));
    GlobalUnlock(data);
    return copy;
}

}  // namespace runtime
