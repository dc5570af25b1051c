#pragma once

#include <optional>
#include <string>
#include <string_view>

// The system's choosers for a file to open and for a folder, shown for the
// active window of this thread. Texts and paths are GBK, paths in their
// Windows form.
namespace ui::framework::win32 {

// `filter` in the Windows form "应用程序(*.exe)|*.exe|": description and
// pattern pairs separated by '|'. The chosen file's full path, or nothing when
// the user cancelled.
std::optional<std::string> ChooseFileToOpen(std::string_view filter,
                                            std::string_view defaultExtension,
                                            std::string_view initialName);

// The chosen folder (without a trailing separator), or nothing when the user
// cancelled.
std::optional<std::string> ChooseFolder(std::string_view title);

}  // namespace ui::framework::win32
