#include "mainwindow/MainWindow.h"
#include "platform/runtime/Clipboard.h"
#include "platform/runtime/Shell.h"
#include "resources/WindowDefinitions.h"

namespace mainwindow {

void OnWindowDragArea() { Main().window.dragWithMouse(); }

void OnMinimizeClick() { Main().window.setPositionSetting(2); }

void OnAuthorContactClick() { runtime::PutTextOnClipboard(resources::kAboutContactText); }

void OnForumLinkClick() { runtime::OpenWithShell(resources::kAboutWebAddress); }

}  // namespace mainwindow
