#include "ui/framework/robot_backend.h"
#include "ui/framework/win32/popup_menu.h"
#include "ui/framework/win32/screenshot.h"
#include "ui/framework/win32/win32_window.h"

namespace ui::framework::backend {
namespace {

struct MenuShot {
    HWND owner = nullptr;
    std::string path;
    bool saved = false;
};
MenuShot menuShot;

// The popup menu on the screen (the system keeps hidden menu windows too).
BOOL CALLBACK FindShownMenu(HWND window, LPARAM result) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, L"#32768") != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

HWND ShownMenu() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownMenu, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Runs inside the menu's own loop once the menu is on the screen (a timer of
// the thread, which that loop dispatches): the picture takes in the owner and
// the menu, then the menu closes.
void CALLBACK TakeMenuShot(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    RECT area = {};
    GetWindowRect(menuShot.owner, &area);
    if (const HWND menu = ShownMenu()) {
        RedrawWindow(menu, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT menuArea = {};
        GetWindowRect(menu, &menuArea);
        UnionRect(&area, &area, &menuArea);
    }
    menuShot.saved = win32::SaveScreenArea(area, menuShot.path);
    EndMenu();
}

}  // namespace

bool SaveScreenshot(const Window& window, const std::string& pngPath) {
    return win32::SaveScreenshot(window.hwnd, pngPath);
}

bool SaveMenuScreenshot(const Window& owner, const MenuPopup& popup, int screenX, int screenY,
                        const std::string& pngPath) {
    menuShot = {owner.hwnd, pngPath, false};
    // The timer waits until the menu's own loop takes it.
    SetTimer(nullptr, 0, 0, TakeMenuShot);
    win32::TrackPopup(owner.hwnd, popup, screenX, screenY);
    return menuShot.saved;
}

}  // namespace ui::framework::backend
