/*
 * A single-line text box that keeps its text as a list of characters, each with its code-page
 * bytes and its wide form for drawing; caret and anchor are indexes into that list, while the
 * public selection calls speak byte offsets. Every edit ends in changed, which rebuilds text_,
 * lays out the positions in x_ and scrolls to the caret; every caret move ends in caretMoved.
 * Keys, characters and IME messages come from the window. An IME composition is laid out inline at
 * the caret but joins the characters only when its result arrives. The caret blinks on the
 * window's one-shot timer.
 */
#include "platform/skinkit/EditBox.h"

#include <imm.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/Clipboard.h"
#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

namespace {

// The frame colour follows focus; selected text is drawn white on the selection band.
const Colour kBorder{171, 173, 179};
const Colour kFocusedBorder{86, 157, 229};
const Colour kSelection{51, 153, 255};
const Colour kSelectedText{255, 255, 255};
const Colour kBackground{255, 255, 255};

// GetKeyState makes the value negative while the key is down, as of the message being handled.
bool KeyIsDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// Typographic layout puts no padding around the text, so a run of characters is as wide
// as the sum of their advances: measuring one character at a time gives the positions
// where the whole string is drawn.
const Gdiplus::StringFormat& TextFormat() {
    // Built once and never freed, so the reference stays valid for the program's life.
    static Gdiplus::StringFormat* format = [] {
        auto* f = Gdiplus::StringFormat::GenericTypographic()->Clone();
        // No wrapping or clipping keeps the line whole; trailing spaces are measured so that a
        // typed space moves the caret.
        f->SetFormatFlags(f->GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces | Gdiplus::StringFormatFlagsNoClip);
        return f;
    }();
    return *format;
}

// Grid fitting rounds each advance to whole pixels; measuring and drawing both use it.
constexpr Gdiplus::TextRenderingHint kTextHint = Gdiplus::TextRenderingHintAntiAliasGridFit;

// A graphics of its own to measure with, outside painting.
struct MeasureSurface {
    // A 1×1 bitmap is enough, since only measurements are taken from it.
    Gdiplus::Bitmap bitmap{1, 1, PixelFormat32bppPARGB};
    Gdiplus::Graphics graphics{&bitmap};
    // The same hint as painting, so the advances measured here match what is drawn.
    MeasureSurface() { graphics.SetTextRenderingHint(kTextHint); }
};

// Word classes for double-click and Ctrl+arrows: spaces, punctuation, and the rest
// (letters, digits, Chinese characters).
int CharClass(wchar_t c) {
    // Class 0: space, tab and the ideographic space.
    if (c == L' ' || c == L'\t' || c == 0x3000) return 0;
    bool asciiWord = (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_';
    // Within ASCII, letters, digits and underscore are word characters and the rest are
    // punctuation.
    if (c < 0x80) return asciiWord ? 2 : 1;
    // General punctuation, CJK symbols and the fullwidth punctuation ranges are class 1;
    // everything else above ASCII, ideographs included, is class 2.
    bool punctuation = (c >= 0x2000 && c <= 0x206F) || (c >= 0x3001 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) ||
                       (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65);
    return punctuation ? 1 : 2;
}

// What a single line can take from pasted or composed text: everything before the first
// line break, without other control characters.
std::wstring SingleLine(std::wstring_view text) {
    // For L"ab\tc\r\nd" this gives L"abc": the tab is dropped and the break ends the text.
    std::wstring line;
    for (wchar_t c : text) {
        if (c == L'\r' || c == L'\n') break;
        if (c >= 0x20 && c != 0x7F) line += c;
    }
    return line;
}

// Holds the window's input context for one scope and releases it on destruction; a null window
// gives a null context, which callers check with get().
class ImeContext {
public:
    explicit ImeContext(HWND window) : window_(window), context_(window ? ImmGetContext(window) : nullptr) {}
    ~ImeContext() {
        if (context_) ImmReleaseContext(window_, context_);
    }
    ImeContext(const ImeContext&) = delete;
    ImeContext& operator=(const ImeContext&) = delete;
    HIMC get() const { return context_; }
    std::wstring string(DWORD index) const {
        // The first call asks for the size in bytes, not characters; zero or a negative result
        // gives empty text.
        LONG bytes = ImmGetCompositionStringW(context_, index, nullptr, 0);
        if (bytes <= 0) return {};
        // Bytes halved to wide units: 6 bytes give 3.
        std::wstring text(static_cast<size_t>(bytes) / sizeof(wchar_t), L'\0');
        ImmGetCompositionStringW(context_, index, text.data(), static_cast<DWORD>(bytes));
        return text;
    }

private:
    HWND window_;
    HIMC context_;
};

}  // namespace

// The line height comes from the style's font on a measuring surface; the text starts with the
// caret at its end and no selection.
EditBox::EditBox(SkinWindow& window, const ElementDefinition& definition) : Element(window, definition) {
    MeasureSurface surface;
    lineHeight_ = FontFor(style_.fontFace, style_.fontSize).GetHeight(&surface.graphics);
    characters_ = CharactersOfBytes(text_);
    caret_ = anchor_ = length();
    layout();
}

// Leaves the window with no blink timer for this box once it is gone.
EditBox::~EditBox() { window().stopTimer(this); }

bool EditBox::focused() const { return window().focusedElement() == this; }

// --- Text and selection ---

std::vector<EditBox::Character> EditBox::CharactersOfBytes(std::string_view bytes) {
    // Each character takes CharacterLength bytes from where the last one ended and keeps its wide
    // form beside them.
    std::vector<Character> characters;
    for (size_t at = 0; at < bytes.size();) {
        std::string_view one = bytes.substr(at, CharacterLength(bytes.substr(at)));
        characters.push_back({std::string(one), CharacterToWide(one)});
        at += one.size();
    }
    return characters;
}

// A lone surrogate is half of a character that never came; it is no text.
std::vector<EditBox::Character> EditBox::CharactersOfTyped(std::wstring_view typed) {
    // Each wide unit, or each surrogate pair, becomes one character; one that CharacterBytes turns
    // into no bytes is dropped.
    std::vector<Character> characters;
    for (size_t i = 0; i < typed.size(); ++i) {
        std::wstring_view units = typed.substr(i, 1);
        char32_t c = typed[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < typed.size() && typed[i + 1] >= 0xDC00 && typed[i + 1] <= 0xDFFF) {
            units = typed.substr(i, 2);
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the ++i also skips the low
            // half.
            c = 0x10000 + ((c - 0xD800) << 10) + (typed[++i] - 0xDC00);
        }
        std::string bytes = CharacterBytes(c);
        if (!bytes.empty()) characters.push_back({std::move(bytes), std::wstring(units)});
    }
    return characters;
}

// A composition in progress is cancelled first, so its result cannot land in the new text.
void EditBox::setText(const std::string& text) {
    if (!composition_.empty()) endComposition(false);
    characters_ = CharactersOfBytes(text);
    caret_ = anchor_ = length();
    changed();
}

// The byte length maps to length() through unitAt, so this selects every character.
void EditBox::selectAll() { setSelection(0, static_cast<int>(text_.size())); }

// Byte offsets become the characters that contain them, so an offset inside a two-byte character
// selects from that character's start.
void EditBox::setSelection(int anchor, int caret) {
    anchor_ = unitAt(anchor);
    caret_ = unitAt(caret);
    caretMoved();
}

int EditBox::caretPosition() const { return byteOffset(caret_); }
int EditBox::selectionStart() const { return byteOffset(selectionLow()); }
int EditBox::selectionEnd() const { return byteOffset(selectionHigh()); }

std::string EditBox::selectedText() const { return bytesOf(selectionLow(), selectionHigh()); }

std::string EditBox::bytesOf(int from, int to) const {
    std::string bytes;
    for (int i = from; i < to; ++i) bytes += characters_[static_cast<size_t>(i)].bytes;
    return bytes;
}

std::wstring EditBox::shownOf(int from, int to) const {
    std::wstring shown;
    for (int i = from; i < to; ++i) shown += characters_[static_cast<size_t>(i)].shown;
    return shown;
}

// A clamped unit: anything past the end gives the whole byte length; it costs a concatenation of
// the text up to the unit.
int EditBox::byteOffset(int unit) const { return static_cast<int>(bytesOf(0, std::clamp(unit, 0, length())).size()); }

// With "a" followed by a two-byte character: offset 0 gives 0, offset 1 or 2 gives 1, and offset 3
// gives length() = 2.
int EditBox::unitAt(int byteOffset) const {
    size_t bytes = 0;
    for (int unit = 0; unit < length(); ++unit) {
        size_t size = characters_[static_cast<size_t>(unit)].bytes.size();
        // A negative offset gives unit 0.
        if (byteOffset < 0 || bytes + size > static_cast<size_t>(byteOffset)) return unit;
        bytes += size;
    }
    return length();
}

// The clamp lets callers pass caret_ - 1 at the start or caret_ + 1 at the end.
void EditBox::moveCaret(int to, bool extend) {
    caret_ = std::clamp(to, 0, length());
    if (!extend) anchor_ = caret_;
    caretMoved();
}

// The inserted text is converted before the erase; an empty one only deletes the selection, and
// the caret ends after the insertion with nothing selected.
void EditBox::replaceSelection(std::wstring inserted) {
    std::vector<Character> characters = CharactersOfTyped(inserted);
    int low = selectionLow();
    characters_.erase(characters_.begin() + low, characters_.begin() + selectionHigh());
    characters_.insert(characters_.begin() + low, characters.begin(), characters.end());
    caret_ = anchor_ = low + static_cast<int>(characters.size());
    changed();
}

// Callers pass 0 <= from <= to <= length().
void EditBox::eraseRange(int from, int to) {
    characters_.erase(characters_.begin() + from, characters_.begin() + to);
    caret_ = anchor_ = from;
    changed();
}

// layout must rebuild x_ before caretMoved scrolls by it.
void EditBox::changed() {
    text_ = bytesOf(0, length());
    layout();
    caretMoved();
}

// Any move shows the caret at once and restarts its blink.
void EditBox::caretMoved() {
    scrollToCaret();
    restartBlink();
    invalidate();
}

// Skips spaces leftward, then the run of the class before them: in "foo bar", 7 gives 4 and 4
// gives 0.
int EditBox::wordStartBefore(int unit) const {
    while (unit > 0 && CharClass(firstUnitOf(unit - 1)) == 0) --unit;
    if (unit == 0) return 0;
    int cls = CharClass(firstUnitOf(unit - 1));
    while (unit > 0 && CharClass(firstUnitOf(unit - 1)) == cls) --unit;
    return unit;
}

// Skips the run of the class at the unit, then the spaces after it: in "foo bar", 0 gives 4.
int EditBox::wordEndAfter(int unit) const {
    if (unit < length()) {
        int cls = CharClass(firstUnitOf(unit));
        while (unit < length() && CharClass(firstUnitOf(unit)) == cls) ++unit;
    }
    while (unit < length() && CharClass(firstUnitOf(unit)) == 0) ++unit;
    return unit;
}

// --- Clipboard ---

void EditBox::copy() const {
    if (!hasSelection()) return;
    // Passes both the code-page bytes and their wide form, which keeps characters the code page
    // lacks.
    runtime::PutTextOnClipboard(selectedText(), shownOf(selectionLow(), selectionHigh()), window().handle());
}

void EditBox::cut() {
    if (!hasSelection()) return;
    copy();
    // An empty replacement deletes what was cut and leaves the caret at its start.
    replaceSelection(L"");
}

// Unicode text is preferred; only its first line is taken, without control characters.
void EditBox::paste() {
    runtime::PastedText found = runtime::ClipboardTextToPaste(window().handle());
    // CF_TEXT alone only comes from unusual owners, and is taken as bytes like our own.
    if (found.unicodeText) replaceSelection(SingleLine(*found.unicodeText));
    else if (found.text) replaceSelection(SingleLine(Wide(*found.text)));
}

// --- Keyboard ---

bool EditBox::keyDown(UINT virtualKey) {
    bool shift = KeyIsDown(VK_SHIFT);
    // AltGr arrives as Ctrl+Alt; it types characters and is no shortcut.
    bool ctrl = KeyIsDown(VK_CONTROL) && !KeyIsDown(VK_MENU);
    switch (virtualKey) {
        case VK_LEFT:
            // With a selection, a plain Left collapses it to its left end without moving further.
            if (hasSelection() && !shift && !ctrl) moveCaret(selectionLow(), false);
            else moveCaret(ctrl ? wordStartBefore(caret_) : caret_ - 1, shift);
            return true;
        case VK_RIGHT:
            if (hasSelection() && !shift && !ctrl) moveCaret(selectionHigh(), false);
            else moveCaret(ctrl ? wordEndAfter(caret_) : caret_ + 1, shift);
            return true;
        case VK_HOME:
            moveCaret(0, shift);
            return true;
        case VK_END:
            moveCaret(length(), shift);
            return true;
        case VK_BACK:
            // Ctrl+Backspace erases back to the start of the word.
            if (hasSelection()) replaceSelection(L"");
            else if (caret_ > 0) eraseRange(ctrl ? wordStartBefore(caret_) : caret_ - 1, caret_);
            return true;
        case VK_DELETE:
            // Shift+Delete cuts; with Ctrl held as well, it deletes.
            if (shift && !ctrl) cut();
            else if (hasSelection()) replaceSelection(L"");
            else if (caret_ < length()) eraseRange(caret_, ctrl ? wordEndAfter(caret_) : caret_ + 1);
            return true;
        case VK_INSERT:
            if (ctrl) copy();
            else if (shift) paste();
            // Insert alone is not handled and is left to the caller.
            return ctrl || shift;
        case 'A':
        case 'C':
        case 'X':
        case 'V':
            if (!ctrl) return false;  // the character itself comes with WM_CHAR
            if (virtualKey == 'A') selectAll();
            else if (virtualKey == 'C') copy();
            else if (virtualKey == 'X') cut();
            else paste();
            // The shortcuts are consumed; their control characters are then ignored in
            // character().
            return true;
        case VK_RETURN:
            // The owner's handler may take the box away; nothing of it is touched after.
            if (!onEnter) return false;
            onEnter();
            return true;
        case VK_ESCAPE:
            // Esc is consumed whether or not there is a handler.
            if (onEscape) onEscape();
            return true;
        default:
            return false;
    }
}

// Takes a character from WM_CHAR.
void EditBox::character(wchar_t c) {
    // A character beyond the basic plane comes as two units, which make one character.
    if (c >= 0xD800 && c <= 0xDBFF) {
        // Kept until the low half arrives; a second high half replaces an unpaired one.
        pendingHighSurrogate_ = c;
        return;
    }
    std::wstring typed(1, c);
    if (c >= 0xDC00 && c <= 0xDFFF) {
        // A low half without a high half before it is dropped.
        if (!pendingHighSurrogate_) return;
        typed.insert(typed.begin(), pendingHighSurrogate_);
    }
    // Cleared on every other character too, so a high half followed by anything else is lost.
    pendingHighSurrogate_ = 0;
    // Enter, Esc, Backspace and the Ctrl shortcuts come as control characters too; their
    // keys have done their work already.
    if (c < 0x20 || c == 0x7F) return;
    // A typed character replaces the selection.
    replaceSelection(typed);
}

// --- IME ---

bool EditBox::imeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND hwnd = window().handle();
    switch (message) {
        case WM_IME_SETCONTEXT:
            // The box shows the composition string itself, inside the text.
            result = DefWindowProcW(hwnd, message, wParam, lParam & ~static_cast<LPARAM>(ISC_SHOWUICOMPOSITIONWINDOW));
            return true;
        case WM_IME_STARTCOMPOSITION:
            // Places the composition and candidate windows at the caret as the composition starts.
            placeImeWindows();
            result = 0;
            return true;
        case WM_IME_COMPOSITION: {
            // Handled here in full: passed on, the result would come back as WM_CHAR too.
            ImeContext ime(hwnd);
            if (!(lParam & (GCS_RESULTSTR | GCS_COMPSTR))) {
                // Neither string: the user has erased the whole composition.
                composition_.clear();
                compositionCaret_ = 0;
                layout();
                caretMoved();
            }
            // The composition is cleared before the result goes in, so layout does not show it
            // twice.
            if (ime.get() && (lParam & GCS_RESULTSTR)) {
                composition_.clear();
                compositionCaret_ = 0;
                replaceSelection(SingleLine(ime.string(GCS_RESULTSTR)));
            }
            // A result and a new composition can come in one message: the result goes in first,
            // and the new composition starts at the caret that moved.
            if (ime.get() && (lParam & GCS_COMPSTR)) {
                composition_ = ime.string(GCS_COMPSTR);
                // The composition takes the selection's place, as typing would.
                if (!composition_.empty() && hasSelection()) {
                    // Erased without changed(), since layout and caretMoved follow below with the
                    // composition in place.
                    characters_.erase(characters_.begin() + selectionLow(), characters_.begin() + selectionHigh());
                    caret_ = anchor_ = selectionLow();
                    text_ = bytesOf(0, length());
                }
                // With GCS_CURSORPOS the call returns the cursor's position itself; without it,
                // the cursor stands at the composition's end.
                LONG cursor = (lParam & GCS_CURSORPOS) ? ImmGetCompositionStringW(ime.get(), GCS_CURSORPOS, nullptr, 0)
                                                       : static_cast<LONG>(composition_.size());
                // A cursor of 7 in a 5-unit composition gives 5.
                compositionCaret_ = std::clamp(static_cast<int>(cursor), 0, static_cast<int>(composition_.size()));
                layout();
                caretMoved();
            }
            // The IME windows follow the caret after every change.
            placeImeWindows();
            result = 0;
            return true;
        }
        case WM_IME_ENDCOMPOSITION:
            composition_.clear();
            compositionCaret_ = 0;
            layout();
            caretMoved();
            result = 0;
            return true;
        default:
            return false;
    }
}

void EditBox::placeImeWindows() const {
    ImeContext ime(window().handle());
    if (!ime.get()) return;
    // caretRect is local to the box, so it is moved by the box's corner to window coordinates.
    Rect caret = caretRect().offset(windowRect().left, windowRect().top);
    COMPOSITIONFORM composition{};
    composition.dwStyle = CFS_POINT;
    composition.ptCurrentPos = {caret.left, caret.top};
    ImmSetCompositionWindow(ime.get(), &composition);
    // The candidate list goes next to the caret without covering the line.
    CANDIDATEFORM candidates{};
    candidates.dwIndex = 0;
    candidates.dwStyle = CFS_EXCLUDE;
    candidates.ptCurrentPos = {caret.left, caret.bottom()};
    // The area kept clear is the caret's own column, one pixel wide and a line high.
    candidates.rcArea = {caret.left, caret.top, caret.right(), caret.bottom()};
    ImmSetCandidateWindow(ime.get(), &candidates);
}

void EditBox::endComposition(bool keepResult) {
    {
        ImeContext ime(window().handle());
        // Completing delivers the result through WM_IME_COMPOSITION while we wait.
        if (ime.get()) ImmNotifyIME(ime.get(), NI_COMPOSITIONSTR, keepResult ? CPS_COMPLETE : CPS_CANCEL, 0);
    }
    // Cleared whatever the IME did, so no composition stays shown.
    composition_.clear();
    compositionCaret_ = 0;
    layout();
    caretMoved();
}

// --- Focus, caret, mouse ---

void EditBox::focusChanged(bool focused) {
    if (focused) {
        restartBlink();
        invalidate();
        return;
    }
    // The focus has moved on already; a result completed now would land in the new place.
    if (!composition_.empty()) endComposition(false);
    // Half a surrogate pair must not join with a character typed after focus returns.
    pendingHighSurrogate_ = 0;
    dragging_ = false;
    caretOn_ = false;
    // With caretOn_ false and no timer, the caret stays hidden until focus returns.
    window().stopTimer(this);
    invalidate();
    // Called last, once the box's own state is settled.
    if (onFocusLost) onFocusLost();
}

void EditBox::restartBlink() {
    caretOn_ = true;
    // An unfocused box gets no timer, only the caret state.
    if (focused()) window().startTimer(this, kBlinkMs);
}

void EditBox::timer() {
    // A tick that comes after focus has left starts no new timer, which ends the blink.
    if (!focused()) return;
    caretOn_ = !caretOn_;
    invalidate();
    window().startTimer(this, kBlinkMs);  // the window's timers fire once
}

HCURSOR EditBox::cursor() const {
    // Loaded once; it is a shared system cursor.
    static HCURSOR beam = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
    return beam;
}

void EditBox::leftPress(Point p) {
    // A click commits the composition before it moves the caret.
    if (!composition_.empty()) endComposition(true);
    // Shift+click extends the selection from the existing anchor.
    moveCaret(unitNearest(p.x), KeyIsDown(VK_SHIFT));
    dragging_ = true;
}

void EditBox::leftDoubleClick(Point p) {
    dragging_ = false;
    // An empty box has no character to select.
    if (length() == 0) return;
    int unit = unitUnder(p.x);
    int cls = CharClass(firstUnitOf(unit));
    // Grows both ways over the clicked character's class: a double-click on 'b' in "ab cd" selects
    // 0–2.
    int from = unit, to = unit + 1;
    while (from > 0 && CharClass(firstUnitOf(from - 1)) == cls) --from;
    while (to < length() && CharClass(firstUnitOf(to)) == cls) ++to;
    anchor_ = from;
    caret_ = to;
    caretMoved();
}

void EditBox::mouseMove(Point p) {
    // Extends the selection only while the left button is still held on the box and no composition
    // is shown.
    if (dragging_ && pressed() && composition_.empty()) moveCaret(unitNearest(p.x), true);
}

// Ends a drag; the selection stays as it is.
void EditBox::leftRelease(Point, bool) { dragging_ = false; }

// --- Layout and painting ---

float EditBox::measureAdvance(const std::wstring& character) {
    // Cached per character, so each distinct character is measured only once.
    auto found = advances_.find(character);
    if (found != advances_.end()) return found->second;
    MeasureSurface surface;
    Gdiplus::RectF box;
    surface.graphics.MeasureString(character.c_str(), static_cast<INT>(character.size()),
                                   &FontFor(style_.fontFace, style_.fontSize), Gdiplus::PointF(0, 0), &TextFormat(),
                                   &box);
    advances_.emplace(character, box.Width);
    return box.Width;
}

void EditBox::layout() {
    shown_.clear();
    // x_[i] is the left edge of the i-th laid-out character, with one more entry for the end:
    // advances 7 and 8 give 0, 7, 15.
    x_.assign(1, 0.0f);
    float x = 0;
    auto add = [&](const std::wstring& character) {
        shown_ += character;
        x += measureAdvance(character);
        x_.push_back(x);
    };
    // Runs to length() so that a composition at the end follows the last character.
    for (int i = 0; i <= length(); ++i) {
        if (i == caret_)
            for (wchar_t unit : composition_) add(std::wstring(1, unit));
        // A surrogate pair counts as one entry in x_ even though it is two units in shown_.
        if (i < length()) add(characters_[static_cast<size_t>(i)].shown);
    }
}

float EditBox::textTop() const { return std::floor((height() - lineHeight_) / 2 + 0.5f); }

void EditBox::scrollToCaret() {
    float room = static_cast<float>(std::max(1, width() - 2 * kPadding - 1));  // the caret's own pixel too
    float caretX = x_[static_cast<size_t>(shownCaret())];
    // Past the right edge, the scroll goes just far enough: room 100 and caret 130 give a scroll
    // of 30.
    if (caretX - scroll_ > room) scroll_ = caretX - room;
    else if (caretX < scroll_) scroll_ = caretX - room / 4;  // going back left shows some of what lies before
    // Never before the start, and never past where the text's end meets the right edge; text
    // narrower than the room gives 0.
    scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, x_.back() - room));
}

Rect EditBox::caretRect() const {
    // lround puts the one-pixel caret on the nearest whole pixel.
    int x = static_cast<int>(std::lround(kPadding + x_[static_cast<size_t>(shownCaret())] - scroll_));
    int top = static_cast<int>(textTop());
    int lineHeight = static_cast<int>(std::lround(lineHeight_));
    return {x, top, 1, lineHeight};
}

// The boundary nearest the point, with a tie going right: in 0, 7, 15, x = 10 is 3 from 7 and 5
// from 15, so the result is 1.
int EditBox::unitNearest(int localX) const {
    float x = static_cast<float>(localX - kPadding) + scroll_;
    auto after = std::lower_bound(x_.begin(), x_.end(), x);
    // Past the end gives the last boundary.
    if (after == x_.end()) return static_cast<int>(x_.size()) - 1;
    if (after != x_.begin() && x - *(after - 1) < *after - x) --after;
    return static_cast<int>(after - x_.begin());
}

// The character whose span holds the point: upper_bound finds the first boundary beyond x, and the
// one before it starts the character, so x = 10 in 0, 7, 15 gives 1.
int EditBox::unitUnder(int localX) const {
    float x = static_cast<float>(localX - kPadding) + scroll_;
    auto after = std::upper_bound(x_.begin(), x_.end(), x);
    int unit = static_cast<int>(after - x_.begin()) - 1;
    // The result is clamped to a real character.
    return std::clamp(unit, 0, std::max(0, length() - 1));
}

void EditBox::paint(Gdiplus::Graphics& g, const Rect& where) {
    scrollToCaret();  // the box may have been resized
    bool focus = focused();

    Canvas canvas = CanvasFor(g, *this);
    // The frame, then the fill inside it.
    canvas.frameRect(where, focus ? kFocusedBorder : kBorder);
    canvas.fillRect({where.left + 1, where.top + 1, where.width - 2, where.height - 2}, kBackground);
    // An empty box without a caret is only its frame; its clip need not be touched.
    if (shown_.empty() && !(focus && caretOn_)) return;

    // The caller's clip and hint are saved here and restored at the end.
    Gdiplus::Region outerClip;
    g.GetClip(&outerClip);
    Gdiplus::TextRenderingHint hint = g.GetTextRenderingHint();
    g.SetTextRenderingHint(kTextHint);
    // Scrolled text ends at the padding, as in any edit box, rather than at the border.
    Gdiplus::Rect textArea(where.left + kPadding, where.top + 1, where.width - 2 * kPadding, where.height - 2);
    g.IntersectClip(textArea);

    const Gdiplus::Font& font = FontFor(style_.fontFace, style_.fontSize);
    const auto originX = static_cast<Gdiplus::REAL>(where.left + kPadding) - scroll_;
    const auto originY = static_cast<Gdiplus::REAL>(where.top) + textTop();
    const auto count = static_cast<INT>(shown_.size());
    auto xOf = [&](int shownIndex) { return originX + x_[static_cast<size_t>(shownIndex)]; };

    Gdiplus::SolidBrush ink(ToGdiplus(style_.colour));
    // All the text is drawn once in the normal colour; the selection is painted over it.
    g.DrawString(shown_.c_str(), count, &font, Gdiplus::PointF(originX, originY), &TextFormat(), &ink);

    if (focus && hasSelection()) {
        // The band runs between the selection's ends and is a full line high.
        Gdiplus::RectF band(xOf(selectionLow()), originY, xOf(selectionHigh()) - xOf(selectionLow()), lineHeight_);
        Gdiplus::SolidBrush highlight(ToGdiplus(kSelection));
        g.FillRectangle(&highlight, band);
        // Clipped to the band, the same text is redrawn in white only where the band covers it.
        g.IntersectClip(band);
        Gdiplus::SolidBrush selectedInk(ToGdiplus(kSelectedText));
        g.DrawString(shown_.c_str(), count, &font, Gdiplus::PointF(originX, originY), &TextFormat(), &selectedInk);
        // Back to the text area for what follows.
        g.SetClip(&outerClip);
        g.IntersectClip(textArea);
    }
    if (!composition_.empty()) {
        // The composition's entries begin at caret_ in x_.
        float from = xOf(caret_), to = xOf(caret_ + static_cast<int>(composition_.size()));
        // A one-pixel underline at the foot of the line.
        g.FillRectangle(&ink, Gdiplus::RectF(from, originY + lineHeight_ - 1, to - from, 1));
    }
    if (focus && caretOn_) {
        // caretRect is local, so it is moved to the painted place.
        Rect caret = caretRect().offset(where.left, where.top);
        g.FillRectangle(&ink, caret.left, caret.top, caret.width, caret.height);
    }

    // The caller's hint and clip are given back.
    g.SetTextRenderingHint(hint);
    g.SetClip(&outerClip);
}

}  // namespace skinkit
