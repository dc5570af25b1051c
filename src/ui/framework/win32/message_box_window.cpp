/*
 * Recognises a message box by its dialog class together with the text static's id. It reads the
 * box's caption and text, and each Button child's id and label, all converted to GBK.
 */
#include "ui/framework/win32/message_box_window.h"

#include <cwchar>

namespace ui::framework::win32 {

bool HasClass(HWND window, const wchar_t* name) {
    wchar_t className[32] = L"";
    // A class name longer than 31 characters is cut short, so it can never equal the short names
    // compared here.
    GetClassNameW(window, className, 32);
    return _wcsicmp(className, name) == 0;
}

bool IsMessageBox(HWND window) {
    return HasClass(window, L"#32770") && GetDlgItem(window, kMessageBoxTextId) != nullptr;
}

std::string WindowTextOf(HWND window) {
    // The buffer has one extra place for the terminator. The copy may be shorter than the reported
    // length, so the string is cut to what was actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return platform::win32::GbkFromWide(text);
}

MessageBoxContent ReadMessageBox(HWND box) {
    MessageBoxContent content;
    content.caption = WindowTextOf(box);
    content.text = WindowTextOf(GetDlgItem(box, kMessageBoxTextId));
    // Buttons are collected in the children's z order, and non-button children such as the icon
    // and the text are passed over.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (HasClass(child, L"Button"))
            content.buttons.push_back({GetDlgCtrlID(child), WindowTextOf(child)});
    }
    return content;
}

}  // namespace ui::framework::win32
