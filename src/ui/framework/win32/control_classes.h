#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/framework/templates.h"

// How the framework's control kinds become Win32 windows in a dialog
// template: the class, the style bits and the window text.
namespace ui::framework::win32 {

struct Win32Control {
    std::wstring className;
    unsigned long style = 0;  // WS_CHILD and the rest; WS_VISIBLE unless hidden
    unsigned long exStyle = 0;
    std::wstring text;  // the template's GBK text in UTF-16, in the form the class wants
};

// The control at `index` of `controls`: a radio button begins a group of its
// own when the control before it is no radio button or it is marked Group.
Win32Control Win32ControlOf(const std::vector<ControlTemplate>& controls, std::size_t index);

// The dialog's own window style, DS_SETFONT included.
unsigned long Win32DialogStyle(const DialogTemplate& dialog);

// The face and size every dialog is made with: base units 6 x 13 pixels.
inline constexpr const wchar_t* kDialogFace = L"MS Shell Dlg";
inline constexpr int kDialogPoints = 8;

}  // namespace ui::framework::win32
