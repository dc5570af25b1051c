#pragma once

#include "platform/win32.h"
#include "ui/framework/templates.h"

namespace ui::framework::win32 {

// What a dialog template cannot say, done once the dialog's controls exist:
// list views select whole rows, pictures get their icons.
void SetUpControls(HWND dialog, const DialogTemplate& dialogTemplate);

}  // namespace ui::framework::win32
