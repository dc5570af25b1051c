#include "ui/framework/win32/control_setup.h"

#include <commctrl.h>

#include "ui/framework/win32/dpi.h"

namespace ui::framework::win32 {
namespace {

void SetUpList(HWND list) {
    const DWORD bits = LVS_EX_FULLROWSELECT;
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, bits, bits);
}

// The system's pictures are named by number: their A and W forms are the same.
HICON LoadPicture(const std::string& name, int dpi) {
    constexpr int kIconPixels = 32;       // the system's icons at 96 DPI
    constexpr WORD kWaitCursor = 32514;   // IDC_WAIT
    constexpr WORD kInformation = 32516;  // IDI_INFORMATION
    const int size = ScaledToDpi(kIconPixels, dpi);
    const bool busy = name == "busy";
    return static_cast<HICON>(LoadImageW(nullptr,
                                         MAKEINTRESOURCEW(busy ? kWaitCursor : kInformation),
                                         busy ? IMAGE_CURSOR : IMAGE_ICON, size, size, 0));
}

// Each template control's window, in template order (pictures carry no id of
// their own, so they are found so).
template <typename Visit>
void ForEachControl(HWND dialog, const DialogTemplate& dialogTemplate, Visit visit) {
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const ControlTemplate& c : dialogTemplate.controls) {
        if (!child) return;
        visit(c, child);
        child = GetWindow(child, GW_HWNDNEXT);
    }
}

}  // namespace

void SetUpControls(HWND dialog, const DialogTemplate& dialogTemplate) {
    ForEachControl(dialog, dialogTemplate, [](const ControlTemplate& c, HWND child) {
        if (c.kind == ControlKind::ListView) SetUpList(child);
    });
}

std::vector<HICON> SetPictures(HWND dialog, const DialogTemplate& dialogTemplate, int dpi) {
    std::vector<HICON> made;
    ForEachControl(dialog, dialogTemplate, [&](const ControlTemplate& c, HWND child) {
        if (c.kind != ControlKind::Picture || c.text == "copyright") return;
        const HICON picture = LoadPicture(c.text, dpi);
        if (!picture) return;
        SendMessageW(child, STM_SETICON, reinterpret_cast<WPARAM>(picture), 0);
        made.push_back(picture);
    });
    return made;
}

}  // namespace ui::framework::win32
