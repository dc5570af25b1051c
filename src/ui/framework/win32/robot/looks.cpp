
#include "ui/framework/win32/win32_window.h"

#include <commctrl.h>

// What the robot sees of a window on Win32.
namespace ui::framework::backend {

std::vector<ControlLook> LookAtControls(const Window& window) {
    std::vector<ControlLook> looks;
    const std::vector<ControlTemplate>& controls = window.dialogTemplate.controls;
    for (std::size_t i = 0; i < controls.size() && i < window.controlsInOrder.size(); ++i) {
        const HWND control = window.controlsInOrder[i];
        const ControlTemplate& c = controls[i];
        ControlLook look;
        look.shown = control && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
        if (c.id != IDC_STATIC) {
            look.text = ItemText(window, c.id);
        } else if (c.kind == ControlKind::Static) {
            look.text = TextOf(control);
        }
        looks.push_back(std::move(look));
    }
    return looks;
}

bool HasBeenPainted(const Window& window) { return window.paintCount > 0; }

ColumnLook LookAtColumn(const Window& window, int listId, int column) {
    wchar_t heading[256] = L"";
    LVCOLUMNW data = {};
    data.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    data.pszText = heading;
    data.cchTextMax = 256;
    SendMessageW(window.Control(listId), LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&data));
    ColumnLook look;
    look.heading = platform::win32::GbkFromWide(heading);
    look.width = data.cx;
    const int format = data.fmt & LVCFMT_JUSTIFYMASK;
    if (format == LVCFMT_RIGHT) look.align = Align::Right;
    if (format == LVCFMT_CENTER) look.align = Align::Center;
    return look;
}

unsigned ListStylesOf(const Window& window, int listId) {
    const HWND list = window.Control(listId);
    const auto style = static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE));
    const auto extended =
        static_cast<DWORD>(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    unsigned styles = 0;
    if (extended & LVS_EX_GRIDLINES) styles |= ListStyle::GridLines;
    if (extended & LVS_EX_FULLROWSELECT) styles |= ListStyle::FullRowSelect;
    if (style & LVS_SINGLESEL) styles |= ListStyle::SingleSelection;
    if (style & LVS_SHOWSELALWAYS) styles |= ListStyle::ShowSelectionAlways;
    return styles;
}

std::string TooltipOf(const Window& window, int id) {
    const auto it = window.tooltips.find(id);
    return it == window.tooltips.end() ? std::string() : it->second;
}

bool IsEditEndVisible(const Window& window, int id) {
    const HWND edit = window.Control(id);
    const auto length = static_cast<WPARAM>(GetWindowTextLengthW(edit));
    // The position of the last character (the end itself has none).
    const LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, length > 0 ? length - 1 : 0, 0);
    if (at == -1) return false;
    const auto y = static_cast<short>(HIWORD(at));
    RECT area = {};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    TEXTMETRICW metrics = {};
    const HDC dc = GetDC(edit);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return y >= area.top && y + metrics.tmHeight <= area.bottom + 1;
}

}  // namespace ui::framework::backend
