#pragma once

#include <vector>

#include "platform/win32.h"
#include "ui/framework/templates.h"

namespace ui::framework::win32 {

// What a dialog template cannot say, done once the dialog's controls exist:
// list views select whole rows.
void SetUpControls(HWND dialog, const DialogTemplate& dialogTemplate);

// Gives every picture of the dialog its icon at the size of the system's icons
// at `dpi`: "busy" the waiting cursor, the others (but the copyright sign, a
// character) the information icon. Answers the icons made, which the caller
// destroys (DestroyIcon) once the pictures no longer show them.
std::vector<HICON> SetPictures(HWND dialog, const DialogTemplate& dialogTemplate, int dpi);

}  // namespace ui::framework::win32
