
/*
 * Implements the backend's per-control operations on a Window: each takes a control id, finds its
 * HWND through Window::Control and acts through Windows messages. The framework's strings are GBK
 * and are converted to and from UTF-16 at each call. This includes character positions, which
 * callers give as GBK byte offsets. Some state lives on the Window rather than in the controls:
 * the plain address of links, the tooltip texts, the remembered focus id, the browsers and their
 * fallback links, and the edits whose caret scroll was asked for while the window was hidden.
 */
#include <algorithm>
#include <vector>

#include "ui/framework/win32/dpi.h"
#include "ui/framework/win32/web_browser.h"
#include "ui/framework/win32/win32_window.h"

#include <commctrl.h>

// Controls by id: the Windows controls themselves.
namespace ui::framework::backend {
namespace {

std::wstring WideTextOf(HWND hwnd) {
    // One extra unit for the terminator, then cut to the count actually copied, so a failed read
    // gives an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Same markup as the template builder uses, but from GBK input. An empty address gives empty text.
std::wstring LinkMarkup(std::string_view address) {
    const std::wstring wide = platform::win32::WideFromGbk(address);
    return wide.empty() ? wide : L"<a href=\"" + wide + L"\">" + wide + L"</a>";
}

LRESULT Send(const Window& window, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(window.Control(id), message, wParam, lParam);
}

// Left, and any value not listed, maps to LVCFMT_LEFT.
int AlignFormat(Align align) {
    switch (align) {
        case Align::Right:
            return LVCFMT_RIGHT;
        case Align::Center:
            return LVCFMT_CENTER;
        case Align::Left:
            break;
    }
    return LVCFMT_LEFT;
}

}  // namespace

std::string TextOf(HWND hwnd) { return platform::win32::GbkFromWide(WideTextOf(hwnd)); }

void SetTextOf(HWND hwnd, std::string_view text) {
    SetWindowTextW(hwnd, platform::win32::WideFromGbk(text).c_str());
}

// Clamps the offset to 0..size, then counts the UTF-16 units of that GBK prefix. For example, "a",
// then a two-byte character, then "b" is 4 bytes, and offset 3 gives 2.
int Utf16PositionOfByte(std::string_view gbk, int byteOffset) {
    const auto bytes = std::min(gbk.size(), static_cast<std::size_t>(std::max(byteOffset, 0)));
    return static_cast<int>(platform::win32::WideFromGbk(gbk.substr(0, bytes)).size());
}

// The inverse: clamps to the wide length and measures the GBK bytes of that prefix, so position 2
// in the same text gives 3.
int ByteOfUtf16Position(std::wstring_view wide, int position) {
    const auto units = std::min(wide.size(), static_cast<std::size_t>(std::max(position, 0)));
    return static_cast<int>(platform::win32::GbkFromWide(wide.substr(0, units)).size());
}

// ---- any control ------------------------------------------------------------------------------

std::string ItemText(const Window& window, int id) {
    // An id with no template answers an empty string.
    const ControlTemplate* c = window.TemplateOf(id);
    if (!c) return {};
    switch (c->kind) {
        case ControlKind::Link:
            // Answers the plain address kept by SetItemText, not the markup the control holds. A
            // link never set gives an empty string.
            return window.linkTexts.count(id) ? window.linkTexts.at(id) : std::string();
        // These kinds have no window text of their own, so their text is always empty.
        case ControlKind::ListView:
        case ControlKind::Tab:
        case ControlKind::Progress:
        case ControlKind::Picture:
        case ControlKind::WebBrowser:
            return {};
        default:
            return TextOf(window.Control(id));
    }
}

void SetItemText(Window& window, int id, std::string_view text) {
    const ControlTemplate* c = window.TemplateOf(id);
    if (!c) return;
    switch (c->kind) {
        case ControlKind::Link:
            // The plain text is kept for ItemText, while the control itself gets the anchor
            // markup.
            window.linkTexts[id] = std::string(text);
            SetWindowTextW(window.Control(id), LinkMarkup(text).c_str());
            break;
        // A drop-down list and the kinds without text of their own ignore the call.
        case ControlKind::ComboList:
        case ControlKind::ListView:
        case ControlKind::Tab:
        case ControlKind::Progress:
        case ControlKind::Picture:
        case ControlKind::WebBrowser:
            break;
        default:
            SetTextOf(window.Control(id), text);
    }
}

void ShowItem(Window& window, int id, bool show) {
    // SW_SHOWNA shows the control without activating it. A hosted web browser is shown or hidden
    // along with its placeholder.
    ShowWindow(window.Control(id), show ? SW_SHOWNA : SW_HIDE);
    if (const auto browser = window.browsers.find(id); browser != window.browsers.end())
        browser->second->Show(show);
}

bool IsItemShown(const Window& window, int id) {
    // Reads the control's own WS_VISIBLE bit, so a control reads as shown even while its dialog is
    // hidden.
    return (GetWindowLongW(window.Control(id), GWL_STYLE) & WS_VISIBLE) != 0;
}

void EnableItem(Window& window, int id, bool enable) { EnableWindow(window.Control(id), enable); }

bool IsItemEnabled(const Window& window, int id) { return IsWindowEnabled(window.Control(id)); }

void FocusItem(Window& window, int id) {
    // ApplyFocus is given only the window, so the id reaches it through window.focusId.
    window.focusId = id;
    ApplyFocus(window);
}

int FocusedItem(const Window& window) {
    // A focused control of this window wins. When focus is elsewhere (IdOf gives 0), the
    // remembered id is answered.
    if (const int id = window.IdOf(GetFocus()); id != 0) return id;
    return window.focusId;
}

// ---- buttons ----------------------------------------------------------------------------------

bool IsChecked(const Window& window, int id) {
    // An indeterminate check box counts as unchecked.
    return Send(window, id, BM_GETCHECK) == BST_CHECKED;
}

void SetCheck(Window& window, int id, bool checked) {
    Send(window, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}

// ---- edits ------------------------------------------------------------------------------------

void SetEditSelection(Window& window, int id, int start, int end) {
    // start and end are byte offsets into the GBK text, and both become UTF-16 positions in that
    // same text.
    const std::string text = ItemText(window, id);
    Send(window, id, EM_SETSEL, static_cast<WPARAM>(Utf16PositionOfByte(text, start)),
         static_cast<LPARAM>(Utf16PositionOfByte(text, end)));
}

int EditCaret(const Window& window, int id) {
    DWORD start = 0, end = 0;
    // The end of the selection is taken as the caret and converted back to a GBK byte offset.
    Send(window, id, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return ByteOfUtf16Position(WideTextOf(window.Control(id)), static_cast<int>(end));
}

void ScrollCaretIntoView(Window& window, int id) {
    Send(window, id, EM_SCROLLCARET);
    if (!IsWindowVisible(window.hwnd)) window.caretsToScroll.insert(id);
}

// ---- list views -------------------------------------------------------------------------------

void ListAddStyles(Window& window, int id, unsigned listStyles) {
    const HWND list = window.Control(id);
    DWORD extended = 0;
    // Extended styles pass the same bits as mask and value, so they are only turned on. The window
    // style bits below are likewise only added, never cleared.
    if (listStyles & ListStyle::GridLines) extended |= LVS_EX_GRIDLINES;
    if (listStyles & ListStyle::FullRowSelect) extended |= LVS_EX_FULLROWSELECT;
    if (extended) SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    LONG style = GetWindowLongW(list, GWL_STYLE);
    if (listStyles & ListStyle::SingleSelection) style |= LVS_SINGLESEL;
    if (listStyles & ListStyle::ShowSelectionAlways) style |= LVS_SHOWSELALWAYS;
    SetWindowLongW(list, GWL_STYLE, style);
}

void ListInsertColumn(Window& window, int id, int index, std::string_view heading, Align align,
                      int width) {
    std::wstring text = platform::win32::WideFromGbk(heading);
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = AlignFormat(align);
    column.cx = win32::ScaledToDpi(width, window.dpi);  // `width` is at 96 DPI
    column.pszText = text.data();
    Send(window, id, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
         reinterpret_cast<LPARAM>(&column));
}

int ListColumnCount(const Window& window, int id) {
    // Columns are counted on the list's header control.
    const auto header = reinterpret_cast<HWND>(Send(window, id, LVM_GETHEADER));
    return static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

void ListInsertRow(Window& window, int id, int index) {
    // A row is inserted with empty text in column 0. Its cells are filled later with ListSetCell.
    wchar_t empty[1] = L"";
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = empty;
    Send(window, id, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

int ListRowCount(const Window& window, int id) {
    return static_cast<int>(Send(window, id, LVM_GETITEMCOUNT));
}

void ListSetCell(Window& window, int id, int row, int column, std::string_view text) {
    std::wstring wide = platform::win32::WideFromGbk(text);
    LVITEMW item = {};
    // LVM_SETITEMTEXTW reads only iSubItem and pszText here, and takes the row from wParam.
    item.iSubItem = column;
    item.pszText = wide.data();
    Send(window, id, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

std::string ListCell(const Window& window, int id, int row, int column) {
    // The list copies at most the buffer's size: a larger one until it fits.
    for (std::size_t size = 256;; size *= 4) {
        std::wstring text(size, L'\0');
        LVITEMW item = {};
        item.iSubItem = column;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(size);
        const auto length =
            static_cast<std::size_t>(Send(window, id, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                          reinterpret_cast<LPARAM>(&item)));
        if (length + 1 < size) return platform::win32::GbkFromWide(text.substr(0, length));
    }
}

void ListDeleteAllRows(Window& window, int id) { Send(window, id, LVM_DELETEALLITEMS); }

int ListSelectedRow(const Window& window, int id) {
    // Starting at -1 searches from the first row, and -1 comes back when no row is selected.
    return static_cast<int>(
        Send(window, id, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListSelectRow(Window& window, int id, int row) {
    LVITEMW item = {};
    // A negative row applies to every row: only the selected bit is cleared and focus is left
    // alone. A row of 0 or more is both selected and focused.
    item.stateMask = LVIS_SELECTED | (row >= 0 ? LVIS_FOCUSED : 0);
    item.state = row >= 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    Send(window, id, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// ---- combo boxes ------------------------------------------------------------------------------

int ComboAdd(Window& window, int id, std::string_view text) {
    const std::wstring wide = platform::win32::WideFromGbk(text);
    // Answers the new item's index, or a negative error code from the combo box. With CBS_SORT,
    // the index is the item's sorted place.
    return static_cast<int>(
        Send(window, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str())));
}

void ComboClear(Window& window, int id) { Send(window, id, CB_RESETCONTENT); }

int ComboCount(const Window& window, int id) {
    return static_cast<int>(Send(window, id, CB_GETCOUNT));
}

int ComboSelected(const Window& window, int id) {
    return static_cast<int>(Send(window, id, CB_GETCURSEL));
}

void ComboSelect(Window& window, int id, int index) {
    Send(window, id, CB_SETCURSEL, static_cast<WPARAM>(index));
}

std::string ComboItemText(const Window& window, int id, int index) {
    const auto length = Send(window, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    // A bad index (CB_ERR) and an empty item both give an empty string.
    if (length <= 0) return {};
    // One extra unit for the terminator CB_GETLBTEXT writes, which is trimmed off afterwards.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    Send(window, id, CB_GETLBTEXT, static_cast<WPARAM>(index),
         reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return platform::win32::GbkFromWide(text);
}

// ---- tabs -------------------------------------------------------------------------------------

void TabInsert(Window& window, int id, int index, std::string_view text) {
    std::wstring wide = platform::win32::WideFromGbk(text);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = wide.data();
    Send(window, id, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TabDelete(Window& window, int id, int index) {
    Send(window, id, TCM_DELETEITEM, static_cast<WPARAM>(index));
}

int TabCount(const Window& window, int id) {
    return static_cast<int>(Send(window, id, TCM_GETITEMCOUNT));
}

int TabSelected(const Window& window, int id) {
    return static_cast<int>(Send(window, id, TCM_GETCURSEL));
}

void TabSelect(Window& window, int id, int index) {
    Send(window, id, TCM_SETCURSEL, static_cast<WPARAM>(index));
}

std::string TabText(const Window& window, int id, int index) {
    // The tab text is read into a fixed 512-unit buffer, terminator included.
    std::wstring text(512, L'\0');
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    Send(window, id, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // Converted up to the terminator the control wrote.
    return platform::win32::GbkFromWide(item.pszText);
}

void TabSetText(Window& window, int id, int index, std::string_view text) {
    std::wstring wide = platform::win32::WideFromGbk(text);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = wide.data();
    Send(window, id, TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// ---- progress bars ----------------------------------------------------------------------------

void ProgressSetRange(Window& window, int id, int low, int high) {
    // PBM_SETRANGE32 takes full int bounds, with low in wParam and high in lParam.
    Send(window, id, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

void ProgressSetPos(Window& window, int id, int pos) {
    Send(window, id, PBM_SETPOS, static_cast<WPARAM>(pos));
}

int ProgressPos(const Window& window, int id) {
    return static_cast<int>(Send(window, id, PBM_GETPOS));
}

// ---- links and web pages ----------------------------------------------------------------------

void SetTooltip(Window& window, int id, std::string_view text) {
    // One tooltip window per dialog, made on the first call and owned by the dialog.
    if (!window.tooltipWindow) {
        window.tooltipWindow = CreateWindowExW(
            WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window.hwnd, nullptr, nullptr, nullptr);
    }
    std::wstring wide = platform::win32::WideFromGbk(text);
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    // The tool is the control's own handle, and TTF_SUBCLASS lets the tooltip watch that control's
    // mouse messages.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window.hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(window.Control(id));
    tool.lpszText = wide.data();
    // An id already in tooltips has its text updated rather than being added again.
    const UINT message = window.tooltips.count(id) ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW;
    SendMessageW(window.tooltipWindow, message, 0, reinterpret_cast<LPARAM>(&tool));
    window.tooltips[id] = std::string(text);
}

void Navigate(Window& window, int id, std::string_view url) {
    // A hosted browser navigates. Without one, a fallback link keeps the URL and shows it as a
    // link. An id with neither is ignored.
    if (const auto browser = window.browsers.find(id); browser != window.browsers.end()) {
        browser->second->Navigate(url);
    } else if (const auto fallback = window.fallbackLinks.find(id);
               fallback != window.fallbackLinks.end()) {
        fallback->second.url = url;
        SetWindowTextW(fallback->second.link, LinkMarkup(url).c_str());
    }
}

}  // namespace ui::framework::backend
