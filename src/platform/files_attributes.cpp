// The attribute tests, the same on every system: built on each system's
// GetAttributes.
#include "platform/files.h"

namespace platform::files {

bool Exists(std::string_view path) { return GetAttributes(path).has_value(); }

bool IsDirectory(std::string_view path) {
    const std::optional<Attributes> attributes = GetAttributes(path);
    return attributes && attributes->directory;
}

}  // namespace platform::files
