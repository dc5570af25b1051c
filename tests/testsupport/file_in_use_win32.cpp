/*
 * Opens a file or folder for reading while sharing only read access. Until the last owner of the
 * returned pointer lets go, other opens for writing, renaming or deleting fail.
 */
#include <windows.h>

#include "testsupport/file_in_use.h"

namespace testsupport {

std::shared_ptr<void> HoldFileInUse(const std::filesystem::path& path) {
    // A folder opens only with backup semantics.
    const DWORD flags = std::filesystem::is_directory(path) ? FILE_FLAG_BACKUP_SEMANTICS : 0;
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    // CloseHandle runs when the last copy of the pointer goes.
    return std::shared_ptr<void>(handle, CloseHandle);
}

}  // namespace testsupport
