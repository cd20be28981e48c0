/*
 * Keeps the last tip's texts in Tips and shows each tip from a TipWindow that holds its own copy.
 * A tip opened during another's modal wait can overwrite Tips' request without changing the tip
 * already showing.
 */
#include "platform/skinkit/WindowLoading.h"
#include "resources/WindowDefinitions.h"
#include "tipwindow/TipWindow.h"

namespace tipwindow {

int Tips::ShowTip(const std::string& title, const std::string& message, const std::string& detail, int icon,
                  int withCancel, int withClose) {
    // An empty title is replaced by a fixed default.
    request_.title = title.empty() ? std::string("信息提示：") : title;
    request_.message = message;
    request_.detail = detail;
    request_.icon = icon;
    request_.withCancel = withCancel;
    request_.withClose = withClose;
    TipWindow tip(request_);
    return tip.Show();
}

void Tips::ReleaseTipTexts() {
    // Swapping with empty strings gives the memory back; clear() alone would keep it.
    std::string().swap(request_.title);
    std::string().swap(request_.message);
    std::string().swap(request_.detail);
}

int TipWindow::Show() {
    skinkit::LoadDialog(resources::TipWindowDefinition(),
                        [this](skinkit::SkinWindow& window) { OnTipWindowCreated(window); });
    // LoadDialog returns once the modal window has closed. result_ stays kTipNoAnswer unless an OK
    // or Cancel handler set it.
    return result_;
}

}  // namespace tipwindow
