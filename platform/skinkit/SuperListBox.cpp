#include "platform/skinkit/SuperListBox.h"

namespace skinkit {

SuperListBox::SuperListBox(SkinWindow& window, const ElementDefinition& definition) : Element(window, definition) {}

}  // namespace skinkit
