#pragma once
// Choosing from a pop-up menu that another process shows, as a user does: by pointing at
// the item until it shows highlighted, then clicking it.
//
// Wine gives no other process's menu to MN_GETHMENU, GetMenuItemRect or GetMenuState
// (ERROR_INVALID_MENU_HANDLE), so the menu is read from the screen: the item under the
// mouse is drawn in the system's highlight colour.
#include <windows.h>

#include <string_view>

namespace uitest {

// The pop-up menu window (class "#32768") that process `processId` shows, or null.
HWND ShownPopupMenu(DWORD processId);

// Chooses an item of the pop-up menu `menu`. `rows` spells the menu's rows from the top,
// 'i' for an item and '-' for a separator; `item` counts the items from 0, separators not
// counted. Every item is as high as the first and every separator as high as the others,
// as Windows draws menus of one font.
//
// The mouse points at the item until the menu shows exactly that item highlighted (so its
// loop has taken the mouse and the place is right), then clicks until the menu has gone.
// False when either never happened.
bool ChooseFromScreenMenu(HWND menu, std::string_view rows, int item);

}  // namespace uitest
