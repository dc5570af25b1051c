/*
 * Serialises a DialogTemplate into the 16-bit words of an extended in-memory dialog template: a
 * DLGTEMPLATEEX followed by one DLGITEMTEMPLATEEX per control. Writer appends to the words_ vector
 * that DialogTemplateBytes holds. The header comes first, then each control in template order,
 * with each item aligned to a 4-byte boundary.
 */
#include "ui/framework/win32/dialog_template_builder.h"

#include <string_view>

#include "platform/win32.h"
#include "ui/framework/win32/control_classes.h"

namespace ui::framework::win32 {
namespace {

class Writer {
  public:
    explicit Writer(std::vector<std::uint16_t>& words) : words_(words) {}

    void Word(std::uint16_t value) { words_.push_back(value); }
    void Dword(std::uint32_t value) {
        // Low word first, matching the little-endian layout Windows reads.
        Word(static_cast<std::uint16_t>(value & 0xFFFF));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    // Negative values keep their two's-complement bits, so -1 is written as 0xFFFF.
    void Short(int value) { Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
    void String(std::wstring_view text) {
        // Each UTF-16 unit goes out as one word, followed by a zero terminator.
        for (const wchar_t c : text) Word(static_cast<std::uint16_t>(c));
        Word(0);
    }
    void AlignToDword() {
        // Alignment counts from the start of the vector, so an odd word count means the next write
        // would sit off a 4-byte boundary.
        if (words_.size() % 2 != 0) Word(0);
    }

  private:
    std::vector<std::uint16_t>& words_;
};

// DLGTEMPLATEEX up to the font: version 1, signature 0xFFFF.
void WriteHeader(Writer& out, const DialogTemplate& dialog) {
    out.Word(1);
    out.Word(0xFFFF);
    out.Dword(0);  // help id
    out.Dword(0);  // extended style
    out.Dword(Win32DialogStyle(dialog));
    // The count written here must equal the number of items WriteItem adds below.
    out.Word(static_cast<std::uint16_t>(dialog.controls.size()));
    out.Short(0);  // x and y: DS_CENTER places the dialog
    out.Short(0);
    out.Short(dialog.width);
    out.Short(dialog.height);
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.String(platform::win32::WideFromGbk(dialog.caption));
    out.Word(kDialogPoints);
    out.Word(FW_NORMAL);
    out.Word(DEFAULT_CHARSET << 8);  // italic 0, then the character set
    out.String(kDialogFace);
}

// DLGITEMTEMPLATEEX.
void WriteItem(Writer& out, const std::vector<ControlTemplate>& controls, std::size_t index) {
    const ControlTemplate& c = controls[index];
    const Win32Control control = Win32ControlOf(controls, index);
    out.AlignToDword();
    out.Dword(0);  // help id
    out.Dword(control.exStyle);
    out.Dword(control.style);
    out.Short(c.x);
    out.Short(c.y);
    out.Short(c.width);
    out.Short(c.height);
    // The id goes out as a full DWORD, which is what the extended item format takes.
    out.Dword(static_cast<std::uint32_t>(c.id));  // IDC_STATIC is 0xFFFFFFFF
    out.String(control.className);
    out.String(control.text);
    out.Word(0);  // no creation data
}

}  // namespace

DialogTemplateBytes::DialogTemplateBytes(const DialogTemplate& dialog) {
    Writer out(words_);
    WriteHeader(out, dialog);
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) WriteItem(out, dialog.controls, i);
    out.AlignToDword();
}

}  // namespace ui::framework::win32
