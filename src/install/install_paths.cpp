#include "install/install_paths.h"

#include "platform/codepage.h"
#include "support/device_name.h"
#include "support/gbk_text.h"

namespace install {
namespace {

bool IsForbiddenInName(unsigned char byte) {
    return byte < 0x20 || byte == 0x7f ||
           std::string_view("\\/:*?\"<>|").find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

bool IsSafeFolderName(std::string_view name) {
    if (name.find_first_not_of(". ") == std::string_view::npos) return false;
    // Only a single-byte character can be forbidden: a second byte may be a backslash.
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = support::GbkCharacterLength(name, i);
        if (length == 1 && IsForbiddenInName(static_cast<unsigned char>(name[i]))) return false;
        i += length;
    }
    return true;
}

std::string GroupFolder(std::string_view pluginFolder, std::string_view groupName) {
    std::string folder = support::WithTrailingSeparator(pluginFolder);
    folder.append(groupName).append("\\");
    return folder;
}

std::string InstallFolder(std::string_view pluginFolder, std::string_view groupName,
                          std::string_view pluginName) {
    return GroupFolder(pluginFolder, groupName).append(pluginName).append("\\");
}

std::string ArchiverCommandLine(std::string_view moduleFolder, std::string_view archivePath,
                                std::string_view installFolder) {
    std::string line = "\"";
    line.append(moduleFolder).append("WinRAR.exe\" x -ibck -o+ -inul \"");
    line.append(archivePath).append("\" \"").append(installFolder).append("\"");
    return line;
}

FolderNameFault CheckFolderName(std::string_view name) {
    if (!IsSafeFolderName(name) || support::IsDeviceName(name)) return FolderNameFault::Unusable;
    // A GBK character never ends in a dot or a blank byte.
    if (name.back() == '.' || name.back() == ' ') return FolderNameFault::Unusable;
    const std::size_t characters =
        platform::codepage::ToWide(platform::codepage::CodePage::Gbk, name).size();
    return characters > kMaxFolderNameCharacters ? FolderNameFault::TooLong : FolderNameFault::None;
}

}  // namespace install
