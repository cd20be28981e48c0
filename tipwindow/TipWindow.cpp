/*
 * Fills a loaded tip window from its request and wires its elements to the handlers. OK and Cancel
 * set result_ before closing; the close button closes without setting it. window_ is valid only
 * while the window exists, so every handler checks it first.
 */
#include "tipwindow/TipWindow.h"

#include "platform/runtime/Files.h"
#include "platform/skinkit/Button.h"
#include "platform/skinkit/Label.h"
#include "platform/skinkit/PictureBox.h"
#include "resources/PictureNames.h"

namespace tipwindow {

void TipWindow::BindHandlers(skinkit::SkinWindow& window) {
    window.find("确定小")->onReleaseOver = [this](skinkit::Point, skinkit::Element*) { OnTipOkSmall(); };
    window.find("确定大")->onReleaseOver = [this](skinkit::Point, skinkit::Element*) { OnTipOkLarge(); };
    window.find("取消小")->onReleaseOver = [this](skinkit::Point, skinkit::Element*) { OnTipCancel(); };
    window.find("关闭按钮")->onClick = [this] { OnTipCloseClick(); };
    for (const char* dragArea : {"图片框EX1", "提示图标", "提示标题", "提示信息", "提示详细信息"})
        window.find(dragArea)->onPress = [this](skinkit::Point) { OnTipDragArea(); };
}

void TipWindow::CloseTip() {
    if (window_) window_->close();
}

void TipWindow::OnTipWindowCreated(skinkit::SkinWindow& window) {
    window_ = &window;
    // Chains onto any earlier destroy handler, so window_ is cleared before the window goes and
    // the earlier handler still runs.
    window.onDestroyed = [this, previous = window.onDestroyed] {
        window_ = nullptr;
        if (previous) previous();
    };
    BindHandlers(window);
    const TipRequest& request = request_;

    window.setCaption(request.title);
    window.get<skinkit::Label>("提示标题").setText(request.title);
    window.get<skinkit::Label>("提示信息").setText(request.message);
    window.get<skinkit::Label>("提示详细信息").setText(request.detail);
    // Only 0 to 2 index kTipIcons; any other value leaves the picture box as it was.
    if (request.icon >= 0 && request.icon <= 2)
        window.get<skinkit::PictureBox>("提示图标").setPicture(skinkit::Picture::FromResource(resources::kTipIcons[request.icon]));
    // A zero withCancel hides both buttons bound to OnTipOkSmall and OnTipCancel, and the element
    // named "分割", leaving the button bound to OnTipOkLarge.
    if (request.withCancel == 0) {
        window.get<skinkit::Button>("确定小").setVisible(false);
        window.get<skinkit::Button>("取消小").setVisible(false);
        window.get<skinkit::PictureBox>("分割").setVisible(false);
    }
    if (request.withClose == 0) window.get<skinkit::Button>("关闭按钮").setVisible(false);
}

void TipWindow::OnTipOkSmall() {
    result_ = kTipOk;
    CloseTip();
}

void TipWindow::OnTipOkLarge() {
    result_ = kTipOk;
    CloseTip();
}

void TipWindow::OnTipCancel() {
    result_ = kTipCancel;
    CloseTip();
}

// Leaves result_ as kTipNoAnswer, so closing this way returns 0.
void TipWindow::OnTipCloseClick() { CloseTip(); }

void TipWindow::OnTipDragArea() {
    if (window_) window_->dragWithMouse();
}

}  // namespace tipwindow
