#pragma once

#include <optional>
#include <string>

namespace host {

// Loads the tool's library `libraryName` from the host program's own folder
// (the module folder) and runs its MainDlg. Answers MainDlg's answer, or
// nothing after telling the user that the library or its MainDlg is missing.
std::optional<int> RunTool(const std::string& libraryName);

// What the user is told when the library cannot be loaded, or lacks MainDlg
// (GBK; `path` is the library's Windows path).
std::string LibraryNotLoadedText(const std::string& path);
std::string MainDlgMissingText(const std::string& path);

}  // namespace host
