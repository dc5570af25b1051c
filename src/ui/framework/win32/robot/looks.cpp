
/*
 * Reads what a Win32 window shows for the robot: each control's visibility and text, a list view
 * column's heading, width and alignment, a list's styles, a control's tooltip, and whether an
 * edit's last character is in view. It also collects layout problems as readable strings. Template
 * entries and window handles are paired by index and read only up to the shorter of
 * `dialogTemplate.controls` and `controlsInOrder`. `LayoutProblems` checks each visible control's
 * text, list header and tabs first, then every pair of visible controls for overlap. Text widths
 * come from `DrawTextW` with `DT_CALCRECT` in the control's own font.
 */
#include "ui/framework/robot_backend.h"
#include "ui/framework/win32/dpi.h"
#include "ui/framework/win32/win32_window.h"

#include <commctrl.h>

// What the robot sees of a window on Win32.
namespace ui::framework::backend {

// Gives one look per template entry that has a handle slot. Controls with an id get their text
// through `ItemText`; id-less statics read their window text; any other id-less control keeps an
// empty text.
std::vector<ControlLook> LookAtControls(const Window& window) {
    std::vector<ControlLook> looks;
    const std::vector<ControlTemplate>& controls = window.dialogTemplate.controls;
    // Bounded by both sizes, so a template longer than the created controls, or the reverse, never
    // indexes past either vector.
    for (std::size_t i = 0; i < controls.size() && i < window.controlsInOrder.size(); ++i) {
        const HWND control = window.controlsInOrder[i];
        const ControlTemplate& c = controls[i];
        ControlLook look;
        // A null handle gives `shown` false without calling `GetWindowLongW`.
        look.shown = control && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
        // An id-less control cannot be looked up by id, so a static's text is read through its
        // handle instead.
        if (c.id != IDC_STATIC) {
            look.text = ItemText(window, c.id);
        } else if (c.kind == ControlKind::Static) {
            look.text = TextOf(control);
        }
        looks.push_back(std::move(look));
    }
    return looks;
}

ColumnLook LookAtColumn(const Window& window, int listId, int column) {
    // The buffer holds at most 255 characters plus the terminator; a longer heading comes back cut
    // short.
    wchar_t heading[256] = L"";
    LVCOLUMNW data = {};
    data.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    data.pszText = heading;
    data.cchTextMax = 256;
    SendMessageW(window.Control(listId), LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&data));
    ColumnLook look;
    look.heading = platform::win32::GbkFromWide(heading);
    // The pixel width is converted back through the window's DPI, so the look can be compared with
    // unscaled template widths.
    look.width = win32::UnscaledFromDpi(data.cx, window.dpi);
    // The mask keeps only the alignment bits, so other format flags cannot hide a right or centre
    // setting. Any other alignment leaves `align` at `ColumnLook`'s default.
    const int format = data.fmt & LVCFMT_JUSTIFYMASK;
    if (format == LVCFMT_RIGHT) look.align = Align::Right;
    if (format == LVCFMT_CENTER) look.align = Align::Center;
    return look;
}

// Gathers `ListStyle` bits from two sources: grid lines and full-row selection live in the
// extended list-view style, while single selection and always-shown selection are plain window
// styles.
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
    // An id with no registered tooltip gives an empty string.
    return it == window.tooltips.end() ? std::string() : it->second;
}

// True when the last character's line lies wholly inside the edit's formatting rectangle, measured
// with the line height of the edit's font.
bool IsEditEndVisible(const Window& window, int id) {
    const HWND edit = window.Control(id);
    const auto length = static_cast<WPARAM>(GetWindowTextLengthW(edit));
    // The position of the last character (the end itself has none).
    const LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, length > 0 ? length - 1 : 0, 0);
    // A result of -1 means no position was given; the end then counts as not visible.
    if (at == -1) return false;
    // The cast to short keeps negative y values, so a line scrolled above the top compares below
    // `area.top`.
    const auto y = static_cast<short>(HIWORD(at));
    RECT area = {};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    TEXTMETRICW metrics = {};
    const HDC dc = GetDC(edit);
    // Selecting the edit's own font makes `tmHeight` that font's line height rather than the DC's
    // default font.
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    // One pixel of slack is allowed at the bottom. With top 2, bottom 50 and `tmHeight` 16, y 35
    // gives 51 <= 51 and counts as visible; y 36 does not.
    return y >= area.top && y + metrics.tmHeight <= area.bottom + 1;
}

}  // namespace ui::framework::backend

// ---- what fits ----------------------------------------------------------------------------
namespace ui::framework::backend {
namespace {

// The width `text` takes drawn in the control's own font, on one line
// (`format`: DT_NOPREFIX where '&' is shown as it is).
int TextWidth(HWND control, const std::wstring& text, UINT format = 0) {
    // `DT_CALCRECT` only measures: the zero rectangle grows to the text's size and nothing is
    // drawn. The old font is put back before the DC is released.
    const HDC dc = GetDC(control);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT area = {};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CALCRECT | DT_SINGLELINE | format);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return area.right - area.left;
}

// The control's GBK text, widened for measuring with the wide drawing calls.
std::wstring WindowTextOf(HWND control) { return platform::win32::WideFromGbk(TextOf(control)); }

// `GetWindowRect` gives screen coordinates; mapping both corners (two points) into the dialog's
// client area lets the rectangles of any two controls be compared.
RECT RectInDialog(HWND dialog, HWND control) {
    RECT area = {};
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// Names a control in messages. For example, id 1001 with text OK gives `1001 "OK"`, and an id-less
// control gives `static "OK"`.
std::string Name(const ControlTemplate& c) {
    return (c.id == IDC_STATIC ? std::string("static") : std::to_string(c.id)) + " \"" + c.text +
           "\"";
}

// For example, `TooWide("x", 120, 100)` gives "x needs 120 px, has 100".
std::string TooWide(const std::string& what, int needs, int has) {
    return what + " needs " + std::to_string(needs) + " px, has " + std::to_string(has);
}

// The room a control's own text has: a button's face inside its edges, a
// check box's or radio button's beside its box.
int RoomForText(HWND control, ControlKind kind, int dpi) {
    // The client width minus what the control's own drawing takes. Push buttons lose 6 scaled
    // pixels; check boxes and radio buttons lose 13 + 4 for the box and its gap. Any other kind
    // gets the full width.
    RECT client = {};
    GetClientRect(control, &client);
    const int width = client.right - client.left;
    switch (kind) {
        case ControlKind::PushButton:
            return width - win32::ScaledToDpi(6, dpi);
        case ControlKind::RadioButton:
        case ControlKind::CheckBox:
            return width - win32::ScaledToDpi(13 + 4, dpi);
        default:
            return width;
    }
}

// Only these kinds have their own caption measured; edits, lists, tabs and pictures are checked
// elsewhere or not at all.
bool ShowsOwnText(ControlKind kind) {
    return kind == ControlKind::Static || kind == ControlKind::PushButton ||
           kind == ControlKind::RadioButton || kind == ControlKind::CheckBox;
}

void CheckOwnText(const Window& window, const ControlTemplate& c, HWND control,
                  std::vector<std::string>& problems) {
    const std::wstring text = WindowTextOf(control);
    // An empty text can never be too wide.
    if (text.empty()) return;
    // Statics show '&' as it is only where they say so; the others underline.
    const UINT format =
        c.kind == ControlKind::Static && (GetWindowLongW(control, GWL_STYLE) & SS_NOPREFIX)
            ? DT_NOPREFIX
            : 0;
    // Measured text and available room use the same pixel scale, so the comparison holds at any
    // DPI.
    const int needs = TextWidth(control, text, format);
    const int has = RoomForText(control, c.kind, window.dpi);
    if (needs > has)
        problems.push_back(TooWide(Name(c) + " shows \"" + TextOf(control) + "\" and", needs, has));
}

void CheckColumns(const ControlTemplate& c, HWND list, int dpi,
                  std::vector<std::string>& problems) {
    // Columns are read from the list's header control, whose item widths are the pixel widths on
    // screen.
    const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const auto columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int column = 0; column < columns; ++column) {
        wchar_t heading[256] = L"";
        HDITEMW item = {};
        item.mask = HDI_TEXT | HDI_WIDTH;
        item.pszText = heading;
        item.cchTextMax = 256;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&item));
        // The header keeps a margin on each side of its text.
        const int needs = TextWidth(header, heading) + win32::ScaledToDpi(12, dpi);
        // `cxy` is the header item's current width in pixels, so the message reports the real
        // column width.
        if (needs > item.cxy)
            problems.push_back(TooWide(Name(c) + " column " + std::to_string(column) + " \"" +
                                           platform::win32::GbkFromWide(heading) + "\"",
                                       needs, item.cxy));
    }
}

void CheckTabs(const ControlTemplate& c, HWND tabs, std::vector<std::string>& problems) {
    RECT client = {};
    // The tab control's client rectangle, used to find tabs that lie past its right edge.
    GetClientRect(tabs, &client);
    const auto count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        wchar_t text[256] = L"";
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        RECT place = {};
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&place));
        const std::string name = Name(c) + " tab " + std::to_string(index) + " \"" +
                                 platform::win32::GbkFromWide(text) + "\"";
        // Unlike header items, a tab's text is compared with its full rectangle, with no margin
        // added.
        const int needs = TextWidth(tabs, text);
        if (needs > place.right - place.left)
            problems.push_back(TooWide(name, needs, place.right - place.left));
        // This is reported on its own as well as any width problem, so one tab can add two lines.
        if (place.right > client.right) problems.push_back(name + " lies beyond the tab control");
    }
}

// Where a run of two or more blanks lies in a static's text, in pixels from
// its left edge; {0, 0} when there is none.
std::pair<int, int> BlankRun(HWND control) {
    // For the text "Size  kB", `start` is 4 and `end` is 6, so this gives the widths of "Size" and
    // "Size  ". When the blanks run to the end, `end` is npos and the second width covers the
    // whole text.
    const std::wstring text = WindowTextOf(control);
    const std::size_t start = text.find(L"  ");
    if (start == std::wstring::npos) return {0, 0};
    const std::size_t end = text.find_first_not_of(L' ', start);
    return {TextWidth(control, text.substr(0, start), DT_NOPREFIX),
            TextWidth(control, text.substr(0, end), DT_NOPREFIX)};
}

// A picture put over a run of blanks of a text shows in that text's gap.
bool PictureInGap(HWND dialog, const ControlTemplate& a, HWND aWindow, const ControlTemplate& b,
                  HWND bWindow) {
    // Only a picture lying over a static's gap is excused; a static over a picture is checked by
    // calling this with the pair swapped.
    if (a.kind != ControlKind::Picture) return false;
    if (b.kind != ControlKind::Static) return false;
    const RECT picture = RectInDialog(dialog, aWindow);
    const RECT text = RectInDialog(dialog, bWindow);
    const auto [from, to] = BlankRun(bWindow);
    // `from < to` means a gap was found. The picture must fit inside the gap horizontally;
    // vertical extents are not compared.
    return from < to && picture.left >= text.left + from && picture.right <= text.left + to;
}

// Each unordered pair of shown controls is tested once, so n shown controls give n(n-1)/2 tests.
void CheckOverlaps(const Window& window, const std::vector<std::size_t>& shown,
                   std::vector<std::string>& problems) {
    const auto& controls = window.dialogTemplate.controls;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const std::size_t a = shown[i], b = shown[j];
            const HWND aWindow = window.controlsInOrder[a], bWindow = window.controlsInOrder[b];
            RECT common = {};
            const RECT aRect = RectInDialog(window.hwnd, aWindow);
            const RECT bRect = RectInDialog(window.hwnd, bWindow);
            if (!IntersectRect(&common, &aRect, &bRect)) continue;
            // Controls that meet in dialog units may share a pixel: the dialog
            // manager rounds each position and size on its own.
            if (common.right - common.left <= 1 || common.bottom - common.top <= 1) continue;
            // Both orders are tried, since either control of the pair may be the picture.
            if (PictureInGap(window.hwnd, controls[a], aWindow, controls[b], bWindow) ||
                PictureInGap(window.hwnd, controls[b], bWindow, controls[a], aWindow))
                continue;
            problems.push_back(Name(controls[a]) + " and " + Name(controls[b]) + " overlap");
        }
    }
}

}  // namespace

// True only when the edit is multiline and has both automatic horizontal scrolling and a
// horizontal scroll bar.
bool ScrollsSideways(const Window& window, int id) {
    const LONG style = GetWindowLongW(window.Control(id), GWL_STYLE);
    return (style & ES_MULTILINE) && (style & ES_AUTOHSCROLL) && (style & WS_HSCROLL);
}

// Read live from the window handle through `DpiOf`, not from the stored `window.dpi`.
int DotsPerInch(const Window& window) { return win32::DpiOf(window.hwnd); }

// Problems come in template order for the per-control checks, followed by the overlap pairs.
// Hidden controls are skipped in both passes.
std::vector<std::string> LayoutProblems(const Window& window) {
    std::vector<std::string> problems;
    std::vector<std::size_t> shown;
    const auto& controls = window.dialogTemplate.controls;
    for (std::size_t i = 0; i < controls.size() && i < window.controlsInOrder.size(); ++i) {
        const HWND control = window.controlsInOrder[i];
        // A missing handle or a hidden control is left out of the text checks and out of `shown`,
        // so it can never be reported as overlapping.
        if (!control || !(GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE)) continue;
        shown.push_back(i);
        const ControlTemplate& c = controls[i];
        if (ShowsOwnText(c.kind)) CheckOwnText(window, c, control, problems);
        if (c.kind == ControlKind::ListView) CheckColumns(c, control, window.dpi, problems);
        if (c.kind == ControlKind::Tab) CheckTabs(c, control, problems);
    }
    CheckOverlaps(window, shown, problems);
    return problems;
}

}  // namespace ui::framework::backend
