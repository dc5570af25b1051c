#pragma once

#include <string_view>

namespace registration {

// Deletes the folder with everything in it: files lose their read-only
// attribute first, sub-folders are emptied and removed. A symbolic link is
// removed as a link; what it points to is never touched, even when the folder
// itself is a link. Paths may be of any length. True when the folder itself is
// gone; false when it did not exist or something in it could not be deleted.
bool DeleteFolderTree(std::string_view folder);

}  // namespace registration
