/*
 * Builds the parts of one plug-in install: the check that a catalogue name can be one folder name,
 * the install folder path, and the archiver's command line.
 */
#include "catalog/install_paths.h"

namespace catalog {
namespace {

bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xfe; }

bool IsForbiddenInName(unsigned char byte) {
    return byte < 0x20 || byte == 0x7f ||
           std::string_view("\\/:*?\"<>|").find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

bool IsSafeFolderName(std::string_view name) {
    // npos here also catches the empty name, since nothing is found in it.
    if (name.find_first_not_of(". ") == std::string_view::npos) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A lead byte carries the next byte unchecked; a lead byte at the very end is tested alone
        // and passes, being outside the forbidden set.
        if (IsGbkLeadByte(byte) && i + 1 < name.size()) {
            ++i;  // the second byte of a GBK character
        } else if (IsForbiddenInName(byte)) {
            return false;
        }
    }
    return true;
}

std::string InstallFolder(std::string_view pluginFolder, std::string_view groupName,
                          std::string_view pluginName) {
    std::string folder(pluginFolder);
    // An empty plug-in folder gets no separator, giving "G\P\" for group G and plug-in P.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    folder.append(groupName).append("\\").append(pluginName).append("\\");
    return folder;
}

std::string ArchiverCommandLine(std::string_view moduleFolder, std::string_view archivePath,
                                std::string_view installFolder) {
    std::string line = "\"";
    // WinRAR.exe is appended directly, so moduleFolder must end with its separator.
    line.append(moduleFolder).append("WinRAR.exe\" x -ibck -o+ -inul \"");
    line.append(archivePath).append("\" \"").append(installFolder).append("\"");
    return line;
}

}  // namespace catalog
