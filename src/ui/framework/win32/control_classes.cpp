/*
 * Turns each framework control template into the Win32 class name, style bits and window text that
 * a dialog template item needs, and gives the dialog's own window style. Win32ControlOf adds the
 * common window bits to what ClassOf picks for each kind. It also looks at the control before it
 * to decide where radio groups and tab stops fall.
 */
#include "ui/framework/win32/control_classes.h"

#include "platform/win32.h"

#include <commctrl.h>

namespace ui::framework::win32 {
namespace {

bool Has(unsigned style, unsigned bit) { return (style & bit) != 0; }

// True for the first control, after any control that is not a radio button, or when the template
// marks Group. For example, radio, radio, radio|Group starts groups at indexes 0 and 2.
bool StartsRadioGroup(const std::vector<ControlTemplate>& controls, std::size_t index) {
    return index == 0 || controls[index - 1].kind != ControlKind::RadioButton ||
           Has(controls[index].style, Style::Group);
}

// A link shows its address and opens it: SysLink markup around the text.
std::wstring LinkMarkup(const std::wstring& address) {
    // An empty address stays empty, with no anchor, so the link shows nothing.
    if (address.empty()) return address;
    return L"<a href=\"" + address + L"\">" + address + L"</a>";
}

// Multi-line edits scroll vertically, and scroll horizontally only with HScroll. Single-line edits
// scroll horizontally unless NoAutoHScroll is set. For example, MultiLine|HScroll|ReadOnly gives
// ES_MULTILINE|ES_AUTOVSCROLL|ES_AUTOHSCROLL|ES_READONLY|WS_TABSTOP.
DWORD EditStyle(unsigned style) {
    DWORD bits = 0;
    if (Has(style, Style::MultiLine)) bits |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (!Has(style, Style::MultiLine) && !Has(style, Style::NoAutoHScroll)) bits |= ES_AUTOHSCROLL;
    if (Has(style, Style::MultiLine) && Has(style, Style::HScroll)) bits |= ES_AUTOHSCROLL;
    if (Has(style, Style::ReadOnly)) bits |= ES_READONLY;
    return bits | WS_TABSTOP;
}

DWORD ComboStyle(ControlKind kind, unsigned style) {
    // ComboBox is the editable drop-down and ComboList the drop-down list without an edit field.
    // Only the editable one takes CBS_AUTOHSCROLL.
    DWORD bits = (kind == ControlKind::ComboBox ? CBS_DROPDOWN : CBS_DROPDOWNLIST) | WS_TABSTOP;
    if (kind == ControlKind::ComboBox && !Has(style, Style::NoAutoHScroll)) bits |= CBS_AUTOHSCROLL;
    if (Has(style, Style::Sort)) bits |= CBS_SORT;
    return bits;
}

// Class and kind-specific style of each kind.
Win32Control ClassOf(const ControlTemplate& c, const std::wstring& text) {
    switch (c.kind) {
        case ControlKind::PushButton:
            return {L"Button",
                    static_cast<DWORD>(Has(c.style, Style::Default) ? BS_DEFPUSHBUTTON
                                                                    : BS_PUSHBUTTON) |
                        WS_TABSTOP,
                    0, text};
        case ControlKind::Static:
            return {L"Static", SS_LEFT, 0, text};
        case ControlKind::Picture:
            // The copyright sign is a character of the dialog font; the other
            // pictures are icons the dialog sets when it starts.
            if (c.text == "copyright") return {L"Static", SS_CENTER | SS_NOPREFIX, 0, L"\u00A9"};
            return {L"Static", SS_ICON | SS_CENTERIMAGE, 0, L""};
        case ControlKind::Edit:
            return {L"Edit", EditStyle(c.style), 0, text};
        case ControlKind::ComboBox:
        case ControlKind::ComboList:
            return {L"ComboBox", ComboStyle(c.kind, c.style), 0, text};
        case ControlKind::RadioButton:
            // No WS_TABSTOP here, because Win32ControlOf gives it only to the first button of each
            // group.
            return {L"Button", BS_AUTORADIOBUTTON, 0, text};
        case ControlKind::CheckBox:
            return {L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0, text};
        case ControlKind::ListView:
            return {WC_LISTVIEWW,
                    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP,
                    0, text};
        case ControlKind::Tab:
            return {WC_TABCONTROLW, WS_TABSTOP, 0, text};
        case ControlKind::Progress:
            return {PROGRESS_CLASSW, 0, 0, text};
        case ControlKind::Link:
            return {WC_LINK, WS_TABSTOP, 0, LinkMarkup(text)};
        case ControlKind::WebBrowser:
            // The place the web page is put in once the dialog exists.
            return {L"Static", SS_WHITERECT, 0, L""};
    }
    // Reached only for a kind value outside the listed cases, which is treated as a plain
    // left-aligned static.
    return {L"Static", SS_LEFT, 0, text};
}

}  // namespace

Win32Control Win32ControlOf(const std::vector<ControlTemplate>& controls, std::size_t index) {
    const ControlTemplate& c = controls[index];
    Win32Control control = ClassOf(c, platform::win32::WideFromGbk(c.text));
    control.style |= WS_CHILD;
    if (!Has(c.style, Style::Hidden)) control.style |= WS_VISIBLE;
    if (Has(c.style, Style::Disabled)) control.style |= WS_DISABLED;
    if (Has(c.style, Style::Border)) control.style |= WS_BORDER;
    if (Has(c.style, Style::VScroll)) control.style |= WS_VSCROLL;
    if (Has(c.style, Style::HScroll)) control.style |= WS_HSCROLL;
    // Every control starts a group but a radio button that continues one;
    // the first radio button of a group is where Tab stops.
    if (c.kind != ControlKind::RadioButton) {
        control.style |= WS_GROUP;
    } else if (StartsRadioGroup(controls, index)) {
        control.style |= WS_GROUP | WS_TABSTOP;
    }
    return control;
}

unsigned long Win32DialogStyle(const DialogTemplate& dialog) {
    DWORD style = DS_SETFONT | DS_CENTER | WS_POPUP;
    // Without a caption the dialog gets a plain border and returns early, so MinimizeBox and
    // MaximizeBox are ignored. For example, NoCaption|MinimizeBox yields only
    // DS_SETFONT|DS_CENTER|WS_POPUP|WS_BORDER.
    if (Has(dialog.style, DialogStyle::NoCaption)) return style | WS_BORDER;
    style |= DS_MODALFRAME | WS_CAPTION | WS_SYSMENU;
    if (Has(dialog.style, DialogStyle::MinimizeBox)) style |= WS_MINIMIZEBOX;
    if (Has(dialog.style, DialogStyle::MaximizeBox)) style |= WS_MAXIMIZEBOX;
    return style;
}

}  // namespace ui::framework::win32
