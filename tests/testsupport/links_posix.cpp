/*
 * Makes symbolic links with the standard library, reporting any failure as false through an error
 * code instead of an exception.
 */
#include "testsupport/links.h"

namespace testsupport {

bool CreateFileLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    return !error;
}

bool CreateFolderLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_directory_symlink(target, link, error);
    return !error;
}

}  // namespace testsupport
