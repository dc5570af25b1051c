#include "install/install_paths.h"

#include "platform/codepage.h"
#include "support/ansi_case.h"
#include "support/gbk_text.h"

namespace install {
namespace {

bool IsForbiddenInName(char16_t c) {
    return c < 0x20 || c == 0x7f ||
           std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
}

}  // namespace

bool IsUsableName(std::u16string_view name) {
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

namespace {

// Windows keeps these names for devices, with any extension and in any letter
// case. Their letters are ASCII, so neither the first '.' nor a blank can be
// the second byte of a GBK character.
bool IsDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (support::AnsiEqualsNoCase(base, device)) return true;
    if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
    const std::string_view prefix = base.substr(0, 3);
    return support::AnsiEqualsNoCase(prefix, "COM") || support::AnsiEqualsNoCase(prefix, "LPT");
}

}  // namespace

FolderNameFault CheckFolderName(std::string_view name) {
    if (!IsSafeFolderName(name) || IsDeviceName(name)) return FolderNameFault::Unusable;
    // A GBK character never ends in a dot or a blank byte.
    if (name.back() == '.' || name.back() == ' ') return FolderNameFault::Unusable;
    const std::size_t characters =
        platform::codepage::ToWide(platform::codepage::CodePage::Gbk, name).size();
    return characters > kMaxFolderNameCharacters ? FolderNameFault::TooLong : FolderNameFault::None;
}

}  // namespace install
