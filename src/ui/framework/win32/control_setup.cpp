#include "ui/framework/win32/control_setup.h"

#include <commctrl.h>

namespace ui::framework::win32 {
namespace {

void SetUpList(HWND list) {
    const DWORD bits = LVS_EX_FULLROWSELECT;
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, bits, bits);
}

// "busy" waits, every other picture but the copyright sign informs. (The
// system's own icons are named by number: their A and W forms are the same.)
void SetUpPicture(HWND picture, const std::string& name) {
    if (name == "copyright") return;
    const HICON icon = name == "busy" ? static_cast<HICON>(LoadCursorA(nullptr, IDC_WAIT))
                                      : LoadIconA(nullptr, IDI_INFORMATION);
    SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

}  // namespace

void SetUpControls(HWND dialog, const DialogTemplate& dialogTemplate) {
    // Pictures carry no id of their own, so they are found in template order.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const ControlTemplate& c : dialogTemplate.controls) {
        if (!child) return;
        if (c.kind == ControlKind::ListView) SetUpList(child);
        if (c.kind == ControlKind::Picture) SetUpPicture(child, c.text);
        child = GetWindow(child, GW_HWNDNEXT);
    }
}

}  // namespace ui::framework::win32
