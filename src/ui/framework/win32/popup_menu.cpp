/*
 * Builds Win32 menus from the framework's templates: a menu bar whose submenus hold each popup's
 * items, and context menus shown synchronously. Texts are widened from GBK. A tracked popup is
 * built for each call and destroyed after the user chooses, so no menu outlives TrackPopup.
 */
#include "ui/framework/win32/popup_menu.h"

#include "ui/framework/win32/common_controls.h"

namespace ui::framework::win32 {
namespace {

HMENU CreatePopupOf(const MenuPopup& popup) {
    const HMENU menu = CreatePopupMenu();
    for (const MenuItem& item : popup.items) {
        if (item.IsSeparator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            // The item's id is what TrackPopupMenu returns when the item is chosen, and 0 already
            // stands for a dismissed menu.
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.id),
                        platform::win32::WideFromGbk(item.text).c_str());
        }
    }
    return menu;
}

}  // namespace

HMENU CreateMenuOf(const MenuTemplate& menu) {
    const HMENU bar = CreateMenu();
    for (const MenuPopup& popup : menu.popups) {
        // From here on the bar owns the submenu, so DestroyMenu on the bar frees it too.
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupOf(popup)),
                    platform::win32::WideFromGbk(popup.caption).c_str());
    }
    return bar;
}

int TrackPopup(HWND owner, const MenuTemplate& menu, int index, int screenX, int screenY) {
    // An index outside the template's popups shows nothing and returns 0, the same as a dismissed
    // menu.
    if (index < 0 || index >= static_cast<int>(menu.popups.size())) return 0;
    return TrackPopup(owner, menu.popups[static_cast<std::size_t>(index)], screenX, screenY);
}

int TrackPopup(HWND owner, const MenuPopup& items, int screenX, int screenY) {
    const CommonControlsScope controls;
    const HMENU popup = CreatePopupOf(items);
    // The owner comes to the front first, or the menu would not close when
    // the user clicks elsewhere; the posted message lets it close at once.
    SetForegroundWindow(owner);
    // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND, and TPM_NONOTIFY keeps
    // the owner from getting notifications during the selection.
    const int chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                      screenX, screenY, 0, owner, nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(popup);
    return chosen;
}

}  // namespace ui::framework::win32
