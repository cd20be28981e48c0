#include "platform/skinkit/PopupMenu.h"

#include <windows.h>

#include "platform/skinkit/Graphics.h"

namespace skinkit {

namespace {

struct MenuHandle {
    HMENU menu = CreatePopupMenu();
    ~MenuHandle() {
        if (menu) DestroyMenu(menu);  // destroys the submenus with it
    }
};

// Fills `menu` with `items`; command items get the ids 1, 2, ... in the order of `commands`.
void Fill(HMENU menu, const std::vector<MenuItem>& items, std::vector<const MenuItem*>& commands) {
    for (const MenuItem& item : items) {
        // The texts are code page 936 on every system locale, so the menu gets them as UTF-16.
        std::wstring text = Wide(item.text);
        if (item.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else if (!item.submenu.empty()) {
            HMENU submenu = CreatePopupMenu();
            Fill(submenu, item.submenu, commands);
            AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), text.c_str());
        } else {
            commands.push_back(&item);
            AppendMenuW(menu, MF_STRING, commands.size(), text.c_str());
        }
    }
}

}  // namespace

void PopUpMenu(SkinWindow& window, const std::vector<MenuItem>& items, int x, int y) {
    MenuHandle popup;
    std::vector<const MenuItem*> commands;
    Fill(popup.menu, items, commands);
    // Without this the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(window.handle());
    UINT chosen = TrackPopupMenu(popup.menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, 0,
                                 window.handle(), nullptr);
    PostMessageW(window.handle(), WM_NULL, 0, 0);
    if (chosen >= 1 && chosen <= commands.size() && commands[chosen - 1]->command) commands[chosen - 1]->command();
}

}  // namespace skinkit
