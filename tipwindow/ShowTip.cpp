#include "platform/skinkit/WindowLoading.h"
#include "resources/WindowDefinitions.h"
#include "tipwindow/TipWindow.h"

namespace tipwindow {

namespace {
TipRequest request;
int result = 0;
}  // namespace

TipRequest& PendingTipRequest() { return request; }
int& TipResult() { return result; }

int ShowTip(const std::string& title, const std::string& message, const std::string& detail, int icon,
            int withCancel, int withClose) {
    request.title = title.empty() ? std::string("信息提示：") : title;
    request.message = message;
    request.detail = detail;
    request.icon = icon;
    request.withCancel = withCancel;
    request.withClose = withClose;
    result = kTipNoAnswer;
    skinkit::LoadDialog(resources::TipWindowDefinition(), OnTipWindowCreated);
    return result;
}

void ReleaseTipTexts() {
    // Swapping with empty strings gives the memory back; clear() alone would keep it.
    std::string().swap(request.title);
    std::string().swap(request.message);
    std::string().swap(request.detail);
}

}  // namespace tipwindow
