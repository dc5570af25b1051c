#pragma once

#include "platform/win32.h"

namespace ui::framework::win32 {

// The module this code is linked into: the test program or the DLL, whose
// resources (the manifest) and instance handle the windows use.
HINSTANCE ThisModule();

}  // namespace ui::framework::win32
