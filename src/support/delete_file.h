#pragma once

#include <string_view>

#include "platform/file_status.h"

namespace support {

// Deletes a file, or a link as a link (never what it points to), clearing its
// read-only attribute first: Windows deletes no read-only file. True when
// nothing is left at `path`, also when nothing was there; else why not.
platform::files::Status DeleteFileEvenIfReadOnly(std::string_view path);

// Deletes the folder with everything in it: files lose their read-only
// attribute first, sub-folders are emptied and removed. A symbolic link is
// removed as a link; what it points to is never touched, even when the folder
// itself is a link. Paths may be of any length. True when the folder itself is
// gone; false when it did not exist or something in it could not be deleted.
bool DeleteFolderTree(std::string_view folder);

}  // namespace support
