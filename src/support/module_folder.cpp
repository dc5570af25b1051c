/*
 * Turns the running executable's host path into its Windows form and returns only its folder part,
 * or an empty string when no path is known.
 */
#include "support/module_folder.h"

#include <string_view>

#include "platform/files.h"
#include "platform/module.h"
#include "support/gbk_text.h"

namespace support {
std::string GetModuleFolder() {
    const std::string hostPath = platform::ExecutableHostPath();
    if (hostPath.empty()) return {};
    const std::string windowsPath = platform::files::ToWindowsPath(hostPath);
    return std::string(FolderPart(windowsPath));
}

}  // namespace support
