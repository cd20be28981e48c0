#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

// An item of a pop-up menu: a command, a submenu (with items of its own) or a separator.
struct MenuItem {
    std::string text;  // code page 936
    std::function<void()> command;
    std::vector<MenuItem> submenu;
    bool separator = false;
};

// Pops up `items` with the menu's top-left corner at the screen position (x, y), owned by
// `window`. Either mouse button chooses an item; the chosen item's command runs after the
// menu has closed. Closing it without a choice runs nothing.
void PopUpMenu(SkinWindow& window, const std::vector<MenuItem>& items, int x, int y);

}  // namespace skinkit
