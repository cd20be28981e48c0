/*
 * Switches the main window's page when a side button is clicked, moving the marker beside it, and
 * answers the first button with a tip.
 */
#include "mainwindow/MainWindow.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

void MainWindow::OnSideButtonClick(int button) {
    MainWindowElements& e = elements();
    e.pageMarker.setTop(e.sideButtons[button]->top());
    e.pages.setCurrentPage(button);
}

void MainWindow::OnSideButton0Click() {
    tips.ShowTip("提示：", "伸缩菜单栏暂无", "(＝^ω^＝)", tipwindow::kTipIconWarning, 0, 0);
}

}  // namespace mainwindow
