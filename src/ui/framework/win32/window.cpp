/*
 * Builds framework dialogs as modeless Win32 dialogs from an in-memory template and turns their
 * messages into WindowEvents calls. CreateDialogWindow passes the Window to DialogProc through
 * WM_INITDIALOG, where InitDialog records it in a process-wide map keyed by the dialog's HWND,
 * pairs child HWNDs with template controls, sets up controls and icons, and embeds web pages or
 * fallback links. Every later message finds the Window through that map. DPI changes run in two
 * steps: the dialog manager's default handling first, then a posted message that rescales columns,
 * icons and web pages. WindowDeleter removes the map entry before destroying the HWND, and
 * RunModal runs a nested message loop while the thread's other windows are disabled.
 */
#include "ui/framework/win32/win32_window.h"

#include <commctrl.h>

#include "ui/framework/win32/common_controls.h"
#include "ui/framework/win32/control_setup.h"
#include "ui/framework/win32/dialog_template_builder.h"
#include "ui/framework/win32/dpi.h"
#include "ui/framework/win32/popup_menu.h"
#include "ui/framework/win32/this_module.h"
#include "ui/framework/win32/web_browser.h"

namespace ui::framework::backend {
namespace {

// A function-local static, so the map exists on first use. InitDialog adds entries and
// WindowDeleter erases them before DestroyWindow.
std::map<HWND, Window*>& LiveWindows() {
    static std::map<HWND, Window*> windows;
    return windows;
}

// Template coordinates are dialog units, and MapDialogRect turns them into client pixels using the
// dialog's current font. The result therefore changes after a DPI change, which is why
// PlaceWebPages calls this again.
RECT ControlRect(HWND dialog, const ControlTemplate& c) {
    RECT area = {c.x, c.y, c.x + c.width, c.y + c.height};
    MapDialogRect(dialog, &area);
    return area;
}

// A web page the system cannot show is its address, as a link to open it.
HWND CreateFallbackLink(HWND dialog, const ControlTemplate& c) {
    const RECT area = ControlRect(dialog, c);
    const HWND link =
        CreateWindowExW(0, WC_LINK, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, area.left, area.top,
                        area.right - area.left, area.bottom - area.top, dialog, nullptr,
                        win32::ThisModule(), nullptr);
    // Gives the link the dialog's font. Its control id is 0, so OnNotifyMessage matches its clicks
    // by HWND rather than through the template.
    SendMessageW(link, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), TRUE);
    return link;
}

void CreateWebPages(Window& window) {
    for (const ControlTemplate& c : window.dialogTemplate.controls) {
        if (c.kind != ControlKind::WebBrowser) continue;
        // The callback captures the Window by reference, so the host must not outlive it;
        // WindowDeleter clears browsers before anything else.
        auto browser = win32::WebBrowserHost::Create(
            window.hwnd, ControlRect(window.hwnd, c),
            [&window](const std::string& url) { window.events.OnPageOpensWindow(url); });
        if (browser) {
            // Over its place in the template, which stays as the control's id.
            SetWindowPos(browser->Window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            window.browsers[c.id] = std::move(browser);
        } else {
            // When Create returns nullptr, a link takes the page's place; its url starts empty.
            window.fallbackLinks[c.id] = {CreateFallbackLink(window.hwnd, c), {}};
        }
    }
}

// Pairs children with template controls by walking GW_CHILD and GW_HWNDNEXT, relying on the dialog
// manager creating them in template order. If the children run out first, the remaining entries
// are nullptr.
void RememberControls(Window& window) {
    HWND child = GetWindow(window.hwnd, GW_CHILD);
    for (const ControlTemplate& c : window.dialogTemplate.controls) {
        window.controlsInOrder.push_back(child);
        if (c.kind == ControlKind::Link) window.linkTexts[c.id] = c.text;
        if (child) child = GetWindow(child, GW_HWNDNEXT);
    }
}

// The icons are owned here. Clearing the vector makes a second call do nothing.
void DestroyPictures(std::vector<HICON>& pictures) {
    for (const HICON picture : pictures) DestroyIcon(picture);
    pictures.clear();
}

// Registers the window first so DialogProc can find it for messages the later steps cause.
// RememberControls runs before CreateWebPages so the added host and link windows are not counted.
void InitDialog(HWND hwnd, Window& window) {
    window.hwnd = hwnd;
    // ApplyDpi compares against this value and uses it as the old DPI.
    window.dpi = win32::DpiOf(hwnd);
    LiveWindows()[hwnd] = &window;
    RememberControls(window);
    win32::SetUpControls(hwnd, window.dialogTemplate);
    window.pictures = win32::SetPictures(hwnd, window.dialogTemplate, window.dpi);
    CreateWebPages(window);
}

// Sent to itself once the dialog manager has laid the dialog out again at a
// new DPI (wParam): the framework's own pixel sizes follow.
constexpr UINT kApplyDpi = WM_APP + 1;

// Column widths are in pixels, so each is scaled by to/from. For example, 120 pixels going from 96
// to 144 DPI becomes MulDiv(120, 144, 96) = 180. The column count comes from the header control.
void ScaleColumns(const Window& window, int from, int to) {
    for (const ControlTemplate& c : window.dialogTemplate.controls) {
        if (c.kind != ControlKind::ListView) continue;
        const HWND list = window.Control(c.id);
        const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        const auto columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        for (int column = 0; column < columns; ++column) {
            const auto width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
            SendMessageW(list, LVM_SETCOLUMNWIDTH, column, MulDiv(width, to, from));
        }
    }
}

// Recomputes each page's area from its template entry, now mapped with the newly scaled dialog
// font.
void PlaceWebPages(Window& window) {
    for (const auto& [id, browser] : window.browsers)
        if (const ControlTemplate* c = window.TemplateOf(id))
            browser->Move(ControlRect(window.hwnd, *c));
}

void ApplyDpi(Window& window, int dpi) {
    // Zero, negative or unchanged values are ignored, so a repeated message does nothing.
    if (dpi <= 0 || dpi == window.dpi) return;
    ScaleColumns(window, window.dpi, dpi);
    std::vector<HICON> old = std::move(window.pictures);
    // New icons are set before the old ones are destroyed, so no control is left showing a
    // destroyed icon.
    window.pictures = win32::SetPictures(window.hwnd, window.dialogTemplate, dpi);
    DestroyPictures(old);
    PlaceWebPages(window);
    // Updated last because ScaleColumns needed the old value as its `from`.
    window.dpi = dpi;
}

// Ids with no template entry are dropped, including the fallback links' id 0. Buttons report
// OnCommand; edits and combos report notifications.
void OnControlCommand(Window& window, int id, int code) {
    const ControlTemplate* c = window.TemplateOf(id);
    if (!c) return;
    switch (c->kind) {
        case ControlKind::PushButton:
        case ControlKind::RadioButton:
        case ControlKind::CheckBox:
            if (code == BN_CLICKED) window.events.OnCommand(id);
            break;
        case ControlKind::Edit:
            if (code == EN_CHANGE) window.Notify(id, Notify::TextChanged);
            break;
        case ControlKind::ComboBox:
        case ControlKind::ComboList:
            if (code == CBN_EDITCHANGE) window.Notify(id, Notify::EditTextChanged);
            if (code == CBN_SELCHANGE) window.Notify(id, Notify::SelectionChanged);
            break;
        default:
            break;
    }
}

// A nonzero lParam means a control sent the command. A zero lParam with any other id (a menu or
// accelerator) is dropped.
void OnCommandMessage(Window& window, WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (lParam != 0) {
        OnControlCommand(window, id, HIWORD(wParam));
    } else if (id == IDOK || id == IDCANCEL) {
        // The dialog manager's own Enter and Escape (the loops take them first).
        window.events.OnKey(id == IDOK ? Key::Enter : Key::Escape);
    }
}

// Fallback links have no template entry, so they are found by HWND.
void OnFallbackLinkClicked(Window& window, HWND link) {
    for (const auto& [id, fallback] : window.fallbackLinks)
        if (fallback.link == link) OpenUrl(fallback.url);
}

void OnNotifyMessage(Window& window, const NMHDR& header) {
    const int id = static_cast<int>(header.idFrom);
    const ControlTemplate* c = window.TemplateOf(id);
    // NM_RETURN counts as a click, so Enter on a focused link acts like a mouse click.
    const bool click = header.code == NM_CLICK || header.code == NM_RETURN;
    if (!c) {
        if (click) OnFallbackLinkClicked(window, header.hwndFrom);
        return;
    }
    if (c->kind == ControlKind::ListView && header.code == NM_RCLICK) {
        // For NM_RCLICK the header is the first member of an NMITEMACTIVATE. ptAction is in the
        // list's client coordinates and is turned into screen coordinates.
        const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
        POINT at = activate.ptAction;
        ClientToScreen(header.hwndFrom, &at);
        window.Notify(id, Notify::RightClick, activate.iItem, at);
    } else if (c->kind == ControlKind::Tab && header.code == TCN_SELCHANGE) {
        window.Notify(id, Notify::SelectionChanged);
    } else if (c->kind == ControlKind::Link && click) {
        window.events.OnLinkClicked(id);
    }
}

void RememberFocus(Window& window) {
    // Only template controls are recorded, since IdOf returns 0 otherwise; focus elsewhere keeps
    // the previous id.
    if (const int id = window.IdOf(GetFocus()); id != 0) window.focusId = id;
}

// Returns false, leaving the dialog manager's default handling, when no id is remembered or the
// control is gone, hidden or disabled.
bool RestoreFocus(Window& window) {
    const HWND control = window.focusId ? window.Control(window.focusId) : nullptr;
    if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control)) return false;
    SetFocus(control);
    return true;
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // lParam is the Window pointer given to CreateDialogIndirectParamW.
        InitDialog(hwnd, *reinterpret_cast<Window*>(lParam));
        return FALSE;  // the framework sets the focus itself
    }
    Window* window = WindowOf(hwnd);
    // Messages before WM_INITDIALOG, or after WindowDeleter erased the entry, get the default
    // handling.
    if (!window || window->hwnd != hwnd) return FALSE;
    switch (message) {
        case WM_COMMAND:
            OnCommandMessage(*window, wParam, lParam);
            return TRUE;
        case WM_NOTIFY:
            OnNotifyMessage(*window, *reinterpret_cast<const NMHDR*>(lParam));
            return TRUE;
        case WM_CLOSE:
            window->events.OnCloseBox();
            return TRUE;
        case WM_PAINT:
            window->events.OnPainted();
            // Returning FALSE leaves the painting to the dialog manager; OnPainted is only told.
            return FALSE;
        case WM_DPICHANGED:
            // The dialog manager scales the template's layout and font (the
            // default handling); what is sized in pixels follows after it.
            PostMessageW(hwnd, kApplyDpi, LOWORD(wParam), 0);
            return FALSE;
        case kApplyDpi:
            ApplyDpi(*window, static_cast<int>(wParam));
            return TRUE;
        case WM_ACTIVATE:
            // Returning FALSE still lets the dialog manager do its own activation handling.
            if (LOWORD(wParam) == WA_INACTIVE) RememberFocus(*window);
            return FALSE;
        case WM_SETFOCUS:
            // The focus goes to the control the dialog chose, as it stands
            // (the dialog manager would select an edit's whole text).
            return RestoreFocus(*window);
        default:
            return FALSE;
    }
}

// The other windows of this thread that take input; disabled while a modal
// dialog runs.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list) {
    // Returning TRUE keeps the enumeration going over every top-level window of the thread.
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// Only windows that were visible and enabled are disabled and returned, so EnableAgain never
// enables a window that was already disabled.
std::vector<HWND> DisableOtherWindows(HWND modal) {
    std::vector<HWND> others;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&others));
    std::vector<HWND> disabled;
    for (HWND other : others) {
        if (other == modal || !IsWindowVisible(other) || !IsWindowEnabled(other)) continue;
        EnableWindow(other, FALSE);
        disabled.push_back(other);
    }
    return disabled;
}

void EnableAgain(const std::vector<HWND>& windows) {
    // IsWindow skips windows destroyed during the modal run.
    for (HWND hwnd : windows)
        if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
}

}  // namespace

// ---- Window -------------------------------------------------------------------------------

Window::Window(const DialogTemplate& dialogTemplate, WindowEvents& events)
    : dialogTemplate(dialogTemplate), events(events) {}

Window::~Window() = default;

// nullptr when hwnd is null or no child has the id.
HWND Window::Control(int id) const { return GetDlgItem(hwnd, id); }

const ControlTemplate* Window::TemplateOf(int id) const {
    // IDC_STATIC is refused because many static controls can share it, so it names none of them.
    if (id == IDC_STATIC) return nullptr;
    for (const ControlTemplate& c : dialogTemplate.controls)
        if (c.id == id) return &c;
    return nullptr;
}

int Window::IdOf(HWND child) const {
    // Climbs parents up to the direct child of the dialog, so a combo's edit field yields the
    // combo's id. Windows outside the dialog, and the dialog itself, give 0.
    for (HWND at = child; at && at != hwnd; at = GetParent(at)) {
        if (GetParent(at) != hwnd) continue;
        const int id = GetDlgCtrlID(at);
        return TemplateOf(id) ? id : 0;
    }
    return 0;
}

void Window::Notify(int id, ::ui::framework::Notify code, int item, POINT screen) {
    Notification n;
    n.id = id;
    n.code = code;
    n.item = item;
    n.screenX = screen.x;
    n.screenY = screen.y;
    events.OnNotify(n);
}

Window* WindowOf(HWND hwnd) {
    if (!hwnd) return nullptr;
    // GA_ROOT maps any window inside the dialog, including one inside a web page, to the dialog.
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    const auto it = LiveWindows().find(root ? root : hwnd);
    return it == LiveWindows().end() ? nullptr : it->second;
}

void ApplyFocus(Window& window) {
    // While the dialog is hidden, the focus only stays remembered until ApplyWhenShown calls this.
    if (window.focusId == 0 || !IsWindowVisible(window.hwnd)) return;
    if (const HWND control = window.Control(window.focusId)) SetFocus(control);
}

void ApplyWhenShown(Window& window) {
    // Painted at once, as a dialog is when it first appears.
    UpdateWindow(window.hwnd);
    ApplyFocus(window);
    for (const int id : window.caretsToScroll)
        SendMessageW(window.Control(id), EM_SCROLLCARET, 0, 0);
    // Emptied so each scroll request is carried out once.
    window.caretsToScroll.clear();
}

// ---- windows ------------------------------------------------------------------------------

WindowPtr CreateDialogWindow(const DialogTemplate& dialogTemplate, Window* owner,
                             WindowEvents& events) {
    // The Window exists before the dialog so WM_INITDIALOG can fill in hwnd. If creation fails,
    // hwnd stays nullptr and the deleter only deletes the Window.
    WindowPtr window(new Window(dialogTemplate, events));
    const win32::DialogTemplateBytes bytes(dialogTemplate);
    const win32::CommonControlsScope controls;
    CreateDialogIndirectParamW(win32::ThisModule(), static_cast<LPCDLGTEMPLATEW>(bytes.Data()),
                               owner ? owner->hwnd : nullptr, DialogProc,
                               reinterpret_cast<LPARAM>(window.get()));
    return window;
}

void WindowDeleter::operator()(Window* window) const {
    // Browsers are released first, the entry is removed so messages during destruction go
    // unhandled, and icons are destroyed only after the window that shows them is gone.
    if (window->hwnd) {
        window->browsers.clear();
        LiveWindows().erase(window->hwnd);
        ShowWindow(window->hwnd, SW_HIDE);
        DestroyWindow(window->hwnd);
        DestroyPictures(window->pictures);
    }
    delete window;
}

void ShowDialogWindow(Window& window, bool show) {
    ShowWindow(window.hwnd, show ? SW_SHOW : SW_HIDE);
    if (show) ApplyWhenShown(window);
}

bool IsDialogWindowVisible(const Window& window) {
    return window.hwnd && IsWindowVisible(window.hwnd);
}

void PaintNow(Window& window) {
    // RDW_UPDATENOW paints the dialog and all its children before the call returns.
    RedrawWindow(window.hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
}

std::string Caption(const Window& window) { return TextOf(window.hwnd); }

void SetCaption(Window& window, std::string_view caption) { SetTextOf(window.hwnd, caption); }

void RunModal(Window& window, const std::function<void()>& shown,
              const std::function<bool()>& ended) {
    const std::vector<HWND> disabled = DisableOtherWindows(window.hwnd);
    ShowWindow(window.hwnd, SW_SHOW);
    SetForegroundWindow(window.hwnd);
    ApplyWhenShown(window);
    shown();
    MSG message;
    // ended() is checked before each wait, so EndModal must wake GetMessageW with a posted
    // message.
    while (!ended()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(message.wParam));  // for the loop outside
            break;
        }
        if (got == -1) break;
        HandleMessage(message);
    }
    // The owner takes the activation back before this window goes.
    EnableAgain(disabled);
}

// Only wakes the loop; ended() must already return true for RunModal to stop.
void EndModal(Window& window) {
    PostMessageW(window.hwnd, WM_NULL, 0, 0);  // the loop looks again
}

int TrackMenu(Window* owner, const MenuPopup& popup, int screenX, int screenY) {
    // Without an owner, the menu belongs to the thread's active window.
    return win32::TrackPopup(owner ? owner->hwnd : GetActiveWindow(), popup, screenX, screenY);
}

}  // namespace ui::framework::backend
