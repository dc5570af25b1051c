/*
 * Makes the unreadable file a symbolic link to /proc/self/mem, and judges it untouched while the
 * path is still such a link.
 */
#include "testsupport/unreadable_file.h"

namespace testsupport {

namespace {
const std::filesystem::path kMemoryFile = "/proc/self/mem";
}

UnreadableFile::UnreadableFile(const std::filesystem::path& path) : path_(path) {
    std::filesystem::create_symlink(kMemoryFile, path);
}

bool UnreadableFile::Untouched() const {
    std::error_code error;
    return std::filesystem::is_symlink(path_, error) &&
           std::filesystem::read_symlink(path_, error) == kMemoryFile;
}

}  // namespace testsupport
