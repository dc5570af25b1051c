/*
 * Makes symbolic links with CreateSymbolicLinkW and counts a link as made only when its attributes
 * afterwards show a reparse point.
 */
#include <windows.h>

#include "testsupport/links.h"

namespace testsupport {

namespace {

bool CreateLink(const std::filesystem::path& target, const std::filesystem::path& link,
                DWORD flags) {
    if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), flags)) return false;
    // A successful call is not enough: the link must then exist and carry the reparse-point
    // attribute.
    const DWORD attributes = GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

bool CreateFileLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    return CreateLink(target, link, 0);
}

bool CreateFolderLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    return CreateLink(target, link, SYMBOLIC_LINK_FLAG_DIRECTORY);
}

}  // namespace testsupport
