#pragma once

#include <string>
#include <string_view>

// The folders and the archiver command line of one plug-in install.
namespace catalog {

// Whether a group or plug-in name from the catalogue can serve as one folder
// name: not empty, not made of dots and blanks only ("." and ".." among them),
// and free of \ / : * ? " < > | and control characters. GBK characters count
// whole, so their second byte is never taken for one of those.
bool IsSafeFolderName(std::string_view name);

// plugin folder + group + "\" + plug-in + "\". A plug-in folder given
// without its final backslash gets one.
std::string InstallFolder(std::string_view pluginFolder, std::string_view groupName,
                          std::string_view pluginName);

// "<module folder>WinRAR.exe" x -ibck -o+ -inul "<archive>" "<folder>", each
// path in double quotes; the folder keeps its final backslash.
std::string ArchiverCommandLine(std::string_view moduleFolder, std::string_view archivePath,
                                std::string_view installFolder);

}  // namespace catalog
