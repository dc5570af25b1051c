#pragma once

#include "platform/win32.h"
#include "ui/framework/templates.h"

namespace ui::framework::win32 {

// A menu of the template's popups, each a submenu with its items ("&" marks
// a mnemonic). The caller destroys it with DestroyMenu.
HMENU CreateMenuOf(const MenuTemplate& menu);

// Shows popup `index` of `menu` at a screen position for `owner` and waits
// for the user: the chosen command id, or 0 when the menu was dismissed.
int TrackPopup(HWND owner, const MenuTemplate& menu, int index, int screenX, int screenY);
int TrackPopup(HWND owner, const MenuPopup& popup, int screenX, int screenY);

}  // namespace ui::framework::win32
