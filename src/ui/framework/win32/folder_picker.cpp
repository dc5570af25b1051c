/*
 * Shows the shell's folder browser for the active window. It turns the item list it returns into a
 * GBK file-system path, or nothing when the user cancels or the item has no such path.
 */
#include "platform/win32.h"

#include <shlobj.h>

#include "ui/framework/win32/com_scope.h"
#include "ui/framework/win32/common_controls.h"
#include "ui/framework/win32/pickers.h"

namespace ui::framework::win32 {
namespace {

std::optional<std::string> PathOf(PIDLIST_ABSOLUTE item) {
    wchar_t path[MAX_PATH] = L"";
    // The item list is freed whether or not it had a path, so callers of PathOf never free it
    // themselves.
    const bool isFolder = SHGetPathFromIDListW(item, path) != FALSE;
    CoTaskMemFree(item);
    if (!isFolder) return std::nullopt;
    return platform::win32::GbkFromWide(path);
}

}  // namespace

std::optional<std::string> ChooseFolder(std::string_view title) {
    const ComScope com;  // the browse dialog of the new style needs it
    const CommonControlsScope controls;
    const std::wstring wideTitle = platform::win32::WideFromGbk(title);
    BROWSEINFOW browse = {};
    browse.hwndOwner = GetActiveWindow();
    browse.lpszTitle = wideTitle.c_str();
    browse.ulFlags =
        BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;  // a field to type the path in
    const PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (!chosen) return std::nullopt;
    return PathOf(chosen);
}

}  // namespace ui::framework::win32
