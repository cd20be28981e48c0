/*
 * Builds the element class that matches a definition's kind, passing it the window and the
 * definition, and gives the caller sole ownership through a unique pointer.
 */
#include "platform/skinkit/ElementFactory.h"

#include "platform/skinkit/Button.h"
#include "platform/skinkit/EditBox.h"
#include "platform/skinkit/FrameSkin.h"
#include "platform/skinkit/Label.h"
#include "platform/skinkit/PictureBox.h"
#include "platform/skinkit/SuperListBox.h"
#include "platform/skinkit/TabControl.h"

namespace skinkit {

std::unique_ptr<Element> CreateElement(SkinWindow& window, const ElementDefinition& definition) {
    switch (definition.kind) {
        case ElementKind::Frame: return std::make_unique<FrameSkin>(window, definition);
        case ElementKind::PictureBox: return std::make_unique<PictureBox>(window, definition);
        case ElementKind::Label: return std::make_unique<Label>(window, definition);
        case ElementKind::Button: return std::make_unique<Button>(window, definition);
        case ElementKind::EditBox: return std::make_unique<EditBox>(window, definition);
        case ElementKind::TabControl: return std::make_unique<TabControl>(window, definition);
        case ElementKind::SuperListBox: return std::make_unique<SuperListBox>(window, definition);
    }
    // Reached only when the kind matches none of the cases above; the caller then gets a null
    // pointer instead of an element.
    return nullptr;
}

}  // namespace skinkit
