#pragma once
#include <memory>

#include "platform/skinkit/Element.h"

namespace skinkit {

// The element of the definition's kind.
std::unique_ptr<Element> CreateElement(SkinWindow& window, const ElementDefinition& definition);

}  // namespace skinkit
