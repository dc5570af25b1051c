#pragma once

#include <string>
#include <string_view>

// The folders and the archiver command line of one plug-in install.
namespace install {

// Whether the characters of one name in a path (a folder or file name) may
// stand as Windows keeps them: not empty, not made of dots and blanks only
// ("." and ".." among them), and free of \ / : * ? " < > | and control
// characters. The rule every name is held to, in UTF-16.
bool IsUsableName(std::u16string_view name);

// IsUsableName of a group or plug-in name from the catalogue (GBK), its
// characters taken whole, so a second byte is never taken for one of those.
// A byte sequence that is no GBK character reads as '?', and fails.
// CheckFolderName adds the rules on the name as a whole.
bool IsSafeFolderName(std::string_view name);

enum class FolderNameFault {
    None,
    Unusable,  // not a name Windows keeps as given (see CheckFolderName)
    TooLong,   // more characters than a folder name may have
};

// The longest folder name Windows allows, in characters.
inline constexpr std::size_t kMaxFolderNameCharacters = 255;

// Whether a group or plug-in name from the catalogue can serve as one folder
// name: IsSafeFolderName, not a name Windows keeps for a device (CON, PRN, AUX,
// NUL, COM1 to COM9, LPT1 to LPT9, in any letter case, also with an extension),
// not ending in a dot or a blank (Windows drops those, so the folder would get
// another name), and at most kMaxFolderNameCharacters characters.
FolderNameFault CheckFolderName(std::string_view name);

// plugin folder + group + "\". A plug-in folder given without its final
// backslash gets one.
std::string GroupFolder(std::string_view pluginFolder, std::string_view groupName);

// GroupFolder + plug-in + "\".
std::string InstallFolder(std::string_view pluginFolder, std::string_view groupName,
                          std::string_view pluginName);

// "<module folder>WinRAR.exe" x -ibck -o+ -inul "<archive>" "<folder>", each
// path in double quotes; the folder keeps its final backslash.
std::string ArchiverCommandLine(std::string_view moduleFolder, std::string_view archivePath,
                                std::string_view installFolder);

}  // namespace install
