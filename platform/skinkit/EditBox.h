#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/skinkit/Element.h"

namespace skinkit {

// 编辑框EX: a windowless single-line editor. Its text is a byte string of the program's
// texts (see TextConversion.h).
//
// The box edits a list of characters, each with its own bytes and what it shows: a caret
// between two characters never splits one, a character the user did not touch keeps its
// bytes exactly (bytes that form no character too), and every character typed or pasted is
// kept, as GB18030 holds them all. Positions the box reports or takes are byte offsets into
// text().
class EditBox : public Element {
public:
    static constexpr int kPadding = 4;           // between the border and the text, left and right
    static constexpr unsigned kBlinkMs = 530;    // the caret's half period

    EditBox(SkinWindow& window, const ElementDefinition& definition);
    ~EditBox() override;

    // Replaces the text; the caret goes to its end and nothing is selected.
    void setText(const std::string& text) override;
    void selectAll();
    // Selects from `anchor` to `caret` (the caret's end is where Shift+arrows move). An
    // offset inside a double-byte character stands for that character's start; offsets
    // past the end stand for the end.
    void setSelection(int anchor, int caret);
    int caretPosition() const;
    int selectionStart() const;
    int selectionEnd() const;
    std::string selectedText() const;
    // Where the caret stands, in the element's own coordinates (also while it blinks off
    // or the box is not focused). Long texts scroll so that it stays inside the box.
    Rect caretRect() const;
    // The IME's composition string while the user is composing, shown at the caret; it
    // is not part of the text until the IME delivers the result.
    const std::wstring& compositionText() const { return composition_; }

    // Owners such as the list's in-place editor listen to these.
    std::function<void()> onEnter;       // Enter was pressed in the box
    std::function<void()> onEscape;      // Esc was pressed in the box
    std::function<void()> onFocusLost;   // the box lost the keyboard focus

    // --- What the window calls ---
    void paint(Gdiplus::Graphics& g, const Rect& where) override;
    bool focusable() const override { return true; }
    bool claimsEscape() const override { return true; }
    void focusChanged(bool focused) override;
    bool keyDown(UINT virtualKey) override;
    void character(wchar_t c) override;
    bool imeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    HCURSOR cursor() const override;
    void timer() override;
    void leftPress(Point p) override;
    void leftDoubleClick(Point p) override;
    void mouseMove(Point p) override;
    void leftRelease(Point p, bool releasedOverThis) override;

private:
    // One character of the text: its bytes, and the one or two UTF-16 units it shows as.
    struct Character {
        std::string bytes;
        std::wstring shown;
    };
    static std::vector<Character> CharactersOfBytes(std::string_view bytes);
    static std::vector<Character> CharactersOfTyped(std::wstring_view typed);

    int length() const { return static_cast<int>(characters_.size()); }
    wchar_t firstUnitOf(int character) const { return characters_[static_cast<size_t>(character)].shown[0]; }
    bool focused() const;
    bool hasSelection() const { return caret_ != anchor_; }
    int selectionLow() const { return caret_ < anchor_ ? caret_ : anchor_; }
    int selectionHigh() const { return caret_ < anchor_ ? anchor_ : caret_; }
    int byteOffset(int unit) const;
    int unitAt(int byteOffset) const;

    // Editing. Every change ends in changed() or caretMoved().
    void moveCaret(int to, bool extend);
    void replaceSelection(std::wstring inserted);
    void eraseRange(int from, int to);
    std::string bytesOf(int from, int to) const;
    std::wstring shownOf(int from, int to) const;
    void changed();
    void caretMoved();
    void copy() const;
    void cut();
    void paste();
    int wordStartBefore(int unit) const;
    int wordEndAfter(int unit) const;

    // Layout: shown_ is the text with the composition string at the caret, and x_[i]
    // is where its i-th character starts, from the text's own start (x_ has one more
    // entry, its end); each unit of the composition string counts as a character. Drawing
    // puts the characters exactly there.
    void layout();
    float measureAdvance(const std::wstring& character);
    int shownCaret() const { return caret_ + compositionCaret_; }
    float textTop() const;
    void scrollToCaret();
    int unitNearest(int localX) const;
    int unitUnder(int localX) const;

    void restartBlink();
    void placeImeWindows() const;
    void endComposition(bool keepResult);

    std::vector<Character> characters_;
    int caret_ = 0;
    int anchor_ = 0;
    std::wstring composition_;
    int compositionCaret_ = 0;
    wchar_t pendingHighSurrogate_ = 0;

    std::wstring shown_;
    std::vector<float> x_{0.0f};
    std::unordered_map<std::wstring, float> advances_;
    float lineHeight_ = 0;
    float scroll_ = 0;

    bool caretOn_ = false;
    bool dragging_ = false;
};

}  // namespace skinkit
