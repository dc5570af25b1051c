#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

// A message box on the screen, recognised and read through its windows: the
// dialog class with the text static (id 0xFFFF) and its buttons.
namespace ui::framework::win32 {

inline constexpr int kMessageBoxTextId = 0xFFFF;

struct MessageBoxButton {
    int id = 0;
    std::string text;  // GBK, "&" included
};

struct MessageBoxContent {
    std::string caption;                    // GBK
    std::string text;                       // GBK
    std::vector<MessageBoxButton> buttons;  // in the order the box made them
};

bool IsMessageBox(HWND window);

MessageBoxContent ReadMessageBox(HWND box);

// Whether the window's class is `name` (letter case aside).
bool HasClass(HWND window, const wchar_t* name);

// The window text of any window, in GBK.
std::string WindowTextOf(HWND window);

}  // namespace ui::framework::win32
