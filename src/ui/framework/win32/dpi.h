#pragma once

#include "platform/win32.h"

// The dots per inch a window is shown at. The program declares per-monitor
// awareness in its manifest, so the system leaves the scaling to it: dialog
// templates and their fonts are laid out at the window's DPI by the dialog
// manager; what the framework sizes in pixels itself (list columns, pictures,
// the web page's area) is scaled here from its size at 96 DPI.
namespace ui::framework::win32 {

inline constexpr int kDefaultDpi = 96;

// The window's DPI: GetDpiForWindow where the system has it (Windows 10
// 1607 and later), else the screen's, which systems before it give every
// window alike.
int DpiOf(HWND window);

// `pixels` at 96 DPI as many pixels at `dpi`, and back.
int ScaledToDpi(int pixels, int dpi);
int UnscaledFromDpi(int pixels, int dpi);

}  // namespace ui::framework::win32
