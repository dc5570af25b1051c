#include "support/delete_file.h"

#include <string>

#include "platform/files.h"
#include "support/gbk_text.h"

namespace support {
namespace {

std::string ChildPath(std::string_view folder, std::string_view name) {
    return WithTrailingSeparator(folder) + std::string(name);
}

void DeleteContents(std::string_view folder) {
    const auto entries = platform::files::ListDirectory(folder);
    if (!entries) return;
    for (const platform::files::DirectoryEntry& entry : *entries) {
        const std::string path = ChildPath(folder, entry.name);
        if (entry.attributes.directory && !entry.attributes.link)
            DeleteFolderTree(path);
        else
            DeleteFileEvenIfReadOnly(path);
    }
}

}  // namespace

platform::files::Status DeleteFileEvenIfReadOnly(std::string_view path) {
    const auto attributes = platform::files::GetAttributes(path);
    if (!attributes) return {};
    if (attributes->readOnly) platform::files::SetReadOnly(path, false);
    return platform::files::DeleteFile(path);
}

bool DeleteFolderTree(std::string_view folder) {
    if (folder.empty()) return false;
    const auto attributes = platform::files::GetAttributes(folder);
    if (!attributes) return false;
    if (attributes->link) return platform::files::DeleteFile(folder).ok();
    if (!attributes->directory) return false;
    DeleteContents(folder);
    return platform::files::RemoveDirectory(folder).ok();
}

}  // namespace support
