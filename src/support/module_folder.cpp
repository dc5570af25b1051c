#include "support/module_folder.h"

#include <string_view>

#include "platform/files.h"
#include "platform/module.h"

namespace support {
namespace {

bool IsGbkLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// Length of `path` up to and including its last backslash, 0 when there is none.
// The second byte of a double-byte character is never taken for a backslash.
size_t FolderLength(std::string_view path) {
    size_t length = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsGbkLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            ++i;
        } else if (path[i] == '\\') {
            length = i + 1;
        }
    }
    return length;
}

}  // namespace

std::string GetModuleFolder() {
    const std::string hostPath = platform::ExecutableHostPath();
    if (hostPath.empty()) return {};
    const std::string windowsPath = platform::files::ToWindowsPath(hostPath);
    return windowsPath.substr(0, FolderLength(windowsPath));
}

}  // namespace support
