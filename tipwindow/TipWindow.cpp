#include "tipwindow/TipWindow.h"

#include "platform/runtime/Files.h"
#include "platform/skinkit/Button.h"
#include "platform/skinkit/Label.h"
#include "platform/skinkit/PictureBox.h"
#include "resources/PictureNames.h"

namespace tipwindow {

namespace {

// The tip window while it shows; every tip creates it afresh.
skinkit::SkinWindow* tipWindow = nullptr;

void BindHandlers(skinkit::SkinWindow& window) {
    window.find("确定小")->onReleaseOver = [](skinkit::Point, skinkit::Element*) { OnTipOkSmall(); };
    window.find("确定大")->onReleaseOver = [](skinkit::Point, skinkit::Element*) { OnTipOkLarge(); };
    window.find("取消小")->onReleaseOver = [](skinkit::Point, skinkit::Element*) { OnTipCancel(); };
    window.find("关闭按钮")->onClick = [] { OnTipCloseClick(); };
    for (const char* dragArea : {"图片框EX1", "提示图标", "提示标题", "提示信息", "提示详细信息"})
        window.find(dragArea)->onPress = [](skinkit::Point) { OnTipDragArea(); };
}

void CloseTip() {
    if (tipWindow) tipWindow->close();
}

}  // namespace

void OnTipWindowCreated(skinkit::SkinWindow& window) {
    tipWindow = &window;
    window.onDestroyed = [previous = window.onDestroyed] {
        tipWindow = nullptr;
        if (previous) previous();
    };
    BindHandlers(window);
    const TipRequest& request = PendingTipRequest();

    window.setCaption(request.title);
    window.get<skinkit::Label>("提示标题").setText(request.title);
    window.get<skinkit::Label>("提示信息").setText(request.message);
    window.get<skinkit::Label>("提示详细信息").setText(request.detail);
    if (request.icon >= 0 && request.icon <= 2)
        window.get<skinkit::PictureBox>("提示图标").setPicture(skinkit::Picture::FromResource(resources::kTipIcons[request.icon]));
    if (request.withCancel == 0) {
        window.get<skinkit::Button>("确定小").setVisible(false);
        window.get<skinkit::Button>("取消小").setVisible(false);
        window.get<skinkit::PictureBox>("分割").setVisible(false);
    }
    if (request.withClose == 0) window.get<skinkit::Button>("关闭按钮").setVisible(false);
}

void OnTipOkSmall() {
    TipResult() = kTipOk;
    CloseTip();
}

void OnTipOkLarge() {
    TipResult() = kTipOk;
    CloseTip();
}

void OnTipCancel() {
    TipResult() = kTipCancel;
    CloseTip();
}

void OnTipCloseClick() { CloseTip(); }

void OnTipDragArea() {
    if (tipWindow) tipWindow->dragWithMouse();
}

}  // namespace tipwindow
