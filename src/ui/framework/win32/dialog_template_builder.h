#pragma once

#include <cstdint>
#include <vector>

#include "ui/framework/templates.h"

// A dialog template as Windows reads it: an in-memory DLGTEMPLATEEX with the
// dialog font (DS_SETFONT, "MS Shell Dlg" 8 pt) and one item per control,
// every GBK text converted by code page 936. Positions stay in dialog units;
// the dialog manager turns them into pixels with the font's base units.
namespace ui::framework::win32 {

class DialogTemplateBytes {
  public:
    explicit DialogTemplateBytes(const DialogTemplate& dialog);

    // For CreateDialogIndirectParamW and DialogBoxIndirectParamW (a
    // DLGTEMPLATE pointer as they declare it).
    const void* Data() const { return words_.data(); }
    std::size_t Size() const { return words_.size() * sizeof(std::uint16_t); }

  private:
    // WORDs, so the start is aligned as the system wants; items start on a
    // DWORD boundary relative to it.
    std::vector<std::uint16_t> words_;
};

}  // namespace ui::framework::win32
