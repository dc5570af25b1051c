#include "support/delete_file.h"

#include "platform/files.h"

namespace support {

platform::files::Status DeleteFileEvenIfReadOnly(std::string_view path) {
    const auto attributes = platform::files::GetAttributes(path);
    if (!attributes) return {};
    if (attributes->readOnly) platform::files::SetReadOnly(path, false);
    return platform::files::DeleteFile(path);
}

}  // namespace support
