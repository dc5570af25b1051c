#pragma once

#include <filesystem>

namespace testsupport {

// Symbolic links to a file and to a folder, by the system's own means (the
// C++ library of the Windows build cannot make them). False when the system
// made no link: Wine 8 answers success but creates nothing.
bool CreateFileLink(const std::filesystem::path& target, const std::filesystem::path& link);
bool CreateFolderLink(const std::filesystem::path& target, const std::filesystem::path& link);

}  // namespace testsupport
