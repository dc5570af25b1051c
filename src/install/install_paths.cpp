/*
 * Builds the folder paths and the archiver command line of one plug-in install, and judges whether
 * catalogue names can serve as folder names. GBK names are widened to UTF-16 before any character
 * test, so a second byte is never tested alone. CheckFolderName adds the device-name, trailing dot
 * or blank, and length rules to that test.
 */
#include "install/install_paths.h"

#include "platform/codepage.h"
#include "support/device_name.h"
#include "support/gbk_text.h"

namespace install {
namespace {

bool IsForbiddenInName(char16_t c) {
    return c < 0x20 || c == 0x7f ||
           std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
}

}  // namespace

bool IsUsableName(std::u16string_view name) {
    // An empty name also gives npos, so "", ".", ".." and "  " all fail here.
    if (name.find_first_not_of(u". ") == std::u16string_view::npos) return false;
    for (char16_t c : name)
        if (IsForbiddenInName(c)) return false;
    return true;
}

bool IsSafeFolderName(std::string_view name) {
    return IsUsableName(platform::codepage::ToWide(platform::codepage::CodePage::Gbk, name));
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
    // The limit counts UTF-16 units after widening, not GBK bytes: a name of 200 two-byte
    // characters is 400 bytes but 200 characters, so it passes.
    const std::size_t characters =
        platform::codepage::ToWide(platform::codepage::CodePage::Gbk, name).size();
    return characters > kMaxFolderNameCharacters ? FolderNameFault::TooLong : FolderNameFault::None;
}

}  // namespace install
