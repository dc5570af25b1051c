#pragma once

#include <string>

#include "platform/win32.h"

namespace ui::framework::win32 {

// Saves what the screen shows of `window` (frame included) as a PNG file at
// `path` (GBK). Taken from the screen, since PrintWindow draws no child
// controls under Wine: the window must be visible and in front.
bool SaveScreenshot(HWND window, const std::string& path);

// Saves an area of the screen (screen coordinates) as a PNG file.
bool SaveScreenArea(const RECT& area, const std::string& path);

}  // namespace ui::framework::win32
