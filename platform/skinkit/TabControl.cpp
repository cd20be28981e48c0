#include "platform/skinkit/TabControl.h"

#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

TabControl::TabControl(SkinWindow& window, const ElementDefinition& definition)
    : Element(window, definition), pageCount_(definition.pageCount), currentPage_(definition.currentPage) {}

void TabControl::setCurrentPage(int page) {
    if (page < 1 || page > pageCount_ || page == currentPage_) return;
    currentPage_ = page;
    window().shownElementsChanged();  // whatever was focused or hovered on the old page lets go
    invalidate();
}

}  // namespace skinkit
