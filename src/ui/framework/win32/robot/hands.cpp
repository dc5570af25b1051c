
/*
 * Drives windows as a user would, for the robot. Clicks are mouse messages at points computed from
 * a list's rows, typing is one WM_CHAR per character, and key strokes pass through the backend's
 * HandleMessage. Combo and tab choices set the control and then send the parent the notification a
 * user's choice would cause. Each function finds the control through the Window by its id.
 */
#include <algorithm>

#include "ui/framework/robot_backend.h"
#include "ui/framework/win32/win32_window.h"

#include <commctrl.h>

// The robot's hands on Win32: the messages a user's mouse and keyboard cause,
// sent to the controls themselves.
namespace ui::framework::backend {
namespace {

LPARAM At(POINT point) { return MAKELPARAM(point.x, point.y); }

// A list view waits for the button to come up once it is down (a drag might
// begin): the up is queued before the down is sent.
void Click(HWND control, POINT point, UINT down, UINT up, WPARAM button) {
    PostMessageW(control, up, 0, At(point));
    SendMessageW(control, down, button, At(point));
}

POINT RowCenter(HWND list, int row) {
    // The row is scrolled into view first so that its rectangle lies in the client area.
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RECT bounds = {};
    // LVM_GETITEMRECT reads which part to measure from left on input, and LVIR_BOUNDS asks for the
    // whole row.
    bounds.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&bounds));
    RECT client = {};
    GetClientRect(list, &client);
    // A row wider than the list is clipped so the point stays visible. Bounds 0 to 800 in a client
    // 600 wide give x = 300.
    const LONG right = std::min(bounds.right, client.right);
    return {(bounds.left + right) / 2, (bounds.top + bounds.bottom) / 2};
}

// A point of the list below its last row.
POINT BelowRows(HWND list) {
    RECT client = {};
    GetClientRect(list, &client);
    // With neither rows nor a header, the point is 5 pixels below the top.
    LONG y = 5;
    const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    if (rows > 0) {
        RECT last = {};
        last.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(rows - 1),
                     reinterpret_cast<LPARAM>(&last));
        y = last.bottom + 5;
    } else if (const auto header =
                   reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0))) {
        RECT headerArea = {};
        GetWindowRect(header, &headerArea);
        // The header's height, since it sits at the top of the client area. Five pixels below it
        // is the first empty place.
        y = headerArea.bottom - headerArea.top + 5;
    }
    // The point is kept 2 pixels above the client's bottom so that the click lands inside the
    // list.
    return {10, std::min(y, client.bottom - 2)};
}

HWND TypingTarget(const Window& window, int id) {
    const HWND control = window.Control(id);
    COMBOBOXINFO combo = {};
    combo.cbSize = sizeof combo;
    // A combo with an edit field takes the typing in that field. Other controls, and a combo
    // without an edit field, take it themselves.
    if (GetComboBoxInfo(control, &combo) && combo.hwndItem) return combo.hwndItem;
    return control;
}

void KeyStroke(HWND target, UINT key) {
    // Going through HandleMessage lets the window's Enter and Escape handling and IsDialogMessageW
    // act as they would for real input.
    MSG message = {target, WM_KEYDOWN, key, 1, 0, {}};
    HandleMessage(message);
    // The key down may have closed the window, so the key up is sent only to a window that still
    // exists.
    if (!IsWindow(target)) return;
    message.message = WM_KEYUP;
    // Repeat count 1 with the flags for a key that was down and is being released.
    message.lParam = static_cast<LPARAM>(0xC0000001);
    HandleMessage(message);
}

}  // namespace

void WaitUntilActive(Window& window) {
    const ULONGLONG until = GetTickCount64() + 2000;
    // Retries for up to 2 seconds with 10 ms of pumping between tries, since the activation may
    // not take effect at once.
    while (GetActiveWindow() != window.hwnd && GetTickCount64() < until) {
        SetForegroundWindow(window.hwnd);
        SetActiveWindow(window.hwnd);
        PumpMessages(10);
    }
}

void TypeInto(Window& window, int id, std::string_view text) {
    const HWND target = TypingTarget(window, id);
    SetFocus(target);
    window.focusId = id;
    // Everything is selected first, so the typed characters replace the old text.
    SendMessageW(target, EM_SETSEL, 0, -1);
    const std::wstring typed = platform::win32::WideFromGbk(text);
    if (typed.empty()) {
        // Empty text is typed as one Delete key stroke, which clears the selection.
        SendMessageW(target, WM_KEYDOWN, VK_DELETE, 1);
        SendMessageW(target, WM_KEYUP, VK_DELETE, static_cast<LPARAM>(0xC0000001));
        return;
    }
    // Character by character, as the keyboard (or an input method) gives them;
    // a line break is one Enter.
    for (std::size_t i = 0; i < typed.size(); ++i) {
        // "a\r\nb" sends a, Enter, b: a \n after \r is skipped, and a lone \n becomes \r.
        if (typed[i] == L'\n' && i > 0 && typed[i - 1] == L'\r') continue;
        SendMessageW(target, WM_CHAR, typed[i] == L'\n' ? L'\r' : typed[i], 1);
    }
}

void ClickItem(Window& window, int id) {
    const HWND control = window.Control(id);
    const ControlTemplate* c = window.TemplateOf(id);
    if (c && c->kind == ControlKind::Link) {
        RECT area = {};
        GetClientRect(control, &area);
        // A link takes the button's coming up at once: no drag can begin.
        const LPARAM at = MAKELPARAM(4, area.bottom / 2);
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(control, WM_LBUTTONUP, 0, at);
        return;
    }
    // BM_CLICK makes the button notify its parent as a real press would.
    SendMessageW(control, BM_CLICK, 0, 0);
}

void PressKey(Window& window, Key key) {
    HWND target = GetFocus();
    // The key goes to the focused control when it belongs to this window, and to the window itself
    // otherwise.
    if (!target || WindowOf(target) != &window) target = window.hwnd;
    KeyStroke(target, key == Key::Enter ? VK_RETURN : VK_ESCAPE);
}

void ClickCloseBox(Window& window) { SendMessageW(window.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

void ClickRow(Window& window, int listId, int row) {
    const HWND list = window.Control(listId);
    Click(list, RowCenter(list, row), WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
}

void RightClickRow(Window& window, int listId, int row) {
    const HWND list = window.Control(listId);
    // A negative row clicks the empty area below all rows.
    const POINT at = row < 0 ? BelowRows(list) : RowCenter(list, row);
    Click(list, at, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
}

void ChooseComboItem(Window& window, int id, int index) {
    const HWND combo = window.Control(id);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL notifies no one, so the parent gets CBN_SELCHANGE as it would from a user's
    // choice.
    SendMessageW(window.hwnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

void ChooseTab(Window& window, int id, int index) {
    const HWND tabs = window.Control(id);
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    // TCM_SETCURSEL also notifies no one, so the parent is sent TCN_SELCHANGE with the tab control
    // as sender.
    NMHDR header = {tabs, static_cast<UINT_PTR>(id), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(window.hwnd, WM_NOTIFY, static_cast<WPARAM>(id),
                 reinterpret_cast<LPARAM>(&header));
}

}  // namespace ui::framework::backend
