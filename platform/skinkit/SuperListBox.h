#pragma once
#include "platform/skinkit/Element.h"

namespace skinkit {

// 超级列表框EX: a multi-column list with a header. (Being built.)
class SuperListBox : public Element {
public:
    SuperListBox(SkinWindow& window, const ElementDefinition& definition);
};

}  // namespace skinkit
