#pragma once
#include "platform/skinkit/Element.h"

namespace skinkit {

// 选择夹EX: pages numbered from 1. The elements of a page show and take input only while
// their page is current. It draws no page headers of its own.
class TabControl : public Element {
public:
    TabControl(SkinWindow& window, const ElementDefinition& definition);
    int pageCount() const { return pageCount_; }
    int currentPage() const { return currentPage_; }
    // A value outside 1 to the page count is ignored.
    void setCurrentPage(int page);
    bool showsPage(int page) const override { return page == currentPage_; }
    bool takesMouse() const override { return false; }

private:
    int pageCount_;
    int currentPage_;
};

}  // namespace skinkit
