/*
 * Handles the main window's frame controls: dragging, minimizing, copying the contact text to the
 * clipboard with the window as owner, and opening the forum address through the shell.
 */
#include "mainwindow/MainWindow.h"
#include "platform/runtime/Clipboard.h"
#include "platform/runtime/Shell.h"
#include "resources/WindowDefinitions.h"

namespace mainwindow {

void MainWindow::OnWindowDragArea() { elements().window.dragWithMouse(); }

void MainWindow::OnMinimizeClick() { elements().window.setPositionSetting(2); }

void MainWindow::OnAuthorContactClick() {
    runtime::PutTextOnClipboard(resources::kAboutContactText, elements().window.handle());
}

void MainWindow::OnForumLinkClick() { runtime::OpenWithShell(resources::kAboutWebAddress); }

}  // namespace mainwindow
