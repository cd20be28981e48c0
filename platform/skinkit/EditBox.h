#pragma once
#include "platform/skinkit/Element.h"

namespace skinkit {

// 编辑框EX: a windowless single-line editor. Its text is a code page 936 byte string.
// (The editing itself is being built: caret, selection, clipboard, IME.)
class EditBox : public Element {
public:
    EditBox(SkinWindow& window, const ElementDefinition& definition);
    void paint(Gdiplus::Graphics& g, const Rect& where) override;
    bool focusable() const override { return true; }
    bool claimsEscape() const override { return true; }
    void focusChanged(bool focused) override;
    bool keyDown(UINT virtualKey) override;

    // Replaces the text; the caret goes to its end and nothing is selected.
    void setText(const std::string& text) override;
    void selectAll();

    // Owners such as the list's in-place editor listen to these.
    std::function<void()> onEnter;       // Enter was pressed in the box
    std::function<void()> onEscape;      // Esc was pressed in the box
    std::function<void()> onFocusLost;   // the box lost the keyboard focus
};

}  // namespace skinkit
