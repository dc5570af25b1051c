/*
 * Shows the system's Open dialog for a file. The GBK filter, default extension and initial name
 * are widened, and the filter's '|' separators become the nulls the dialog reads. The chosen path
 * comes back in GBK, or nothing when the dialog returns false.
 */
#include "platform/win32.h"

#include <commdlg.h>

#include <vector>

#include "ui/framework/win32/common_controls.h"
#include "ui/framework/win32/pickers.h"

namespace ui::framework::win32 {
namespace {

// The filter as the dialog reads it: every '|' a null character, and one more
// at the end. The text is converted first: a GBK trail byte may be 0x7C.
std::wstring DialogFilter(std::string_view filter) {
    std::wstring wide = platform::win32::WideFromGbk(filter);
    for (wchar_t& c : wide) {
        if (c == L'|') c = L'\0';
    }
    // "a|*.a|" becomes "a\0*.a\0" and needs only the final null, while "a|*.a" and an empty filter
    // get both, so the list always ends in two nulls.
    if (wide.empty() || wide.back() != L'\0') wide.push_back(L'\0');
    wide.push_back(L'\0');
    return wide;
}

std::wstring WithoutLeadingDot(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    return platform::win32::WideFromGbk(extension);
}

}  // namespace

std::optional<std::string> ChooseFileToOpen(std::string_view filter,
                                            std::string_view defaultExtension,
                                            std::string_view initialName) {
    const std::wstring dialogFilter = DialogFilter(filter);
    const std::wstring extension = WithoutLeadingDot(defaultExtension);
    // The buffer holds the initial name and receives the chosen path. The name is cut so that the
    // last character stays null.
    std::vector<wchar_t> path(32768, L'\0');
    const std::wstring name = platform::win32::WideFromGbk(initialName);
    name.copy(path.data(), path.size() - 1);

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = dialogFilter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    // Without a default extension the dialog appends none to a name the user types.
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    const CommonControlsScope controls;
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    // The path is read up to its first null, since the buffer is larger than the path.
    return platform::win32::GbkFromWide(path.data());
}

}  // namespace ui::framework::win32
