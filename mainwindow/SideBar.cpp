#include "mainwindow/MainWindow.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

void OnSideButtonClick(int button) {
    MainWindowElements& e = Main();
    e.pageMarker.setTop(e.sideButtons[button]->top());
    e.pages.setCurrentPage(button);
}

void OnSideButton0Click() {
    Tips().ShowTip("提示：", "伸缩菜单栏暂无", "(＝^ω^＝)", tipwindow::kTipIconWarning, 0, 0);
}

}  // namespace mainwindow
