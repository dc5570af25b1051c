#include "env/creo_layout.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "support/ansi_case.h"
#include "support/gbk_text.h"

namespace env {
namespace {

// The folder holding `path` (a file, or a folder with a trailing '\'), with
// its trailing backslash.
std::string ParentFolder(std::string_view path) {
    if (support::EndsWithSeparator(path)) path.remove_suffix(1);
    return std::string(support::FolderPart(path));
}

// The last name of a folder written with a trailing backslash.
std::string LastName(std::string_view folder) {
    const std::string parent = ParentFolder(folder);
    return std::string(folder.substr(parent.size(), folder.size() - parent.size() - 1));
}

// The installation folder of a program at "<root>Parametric\bin\<file>", or
// nothing when the program does not exist or is not in that layout.
std::optional<std::string> InstallationRoot(std::string_view program) {
    std::string path(program);
    std::replace(path.begin(), path.end(), '/', '\\');  // '/' is never a GBK second byte
    const std::optional<platform::files::Attributes> attributes =
        platform::files::GetAttributes(path);
    if (!attributes || attributes->directory) return std::nullopt;
    const std::string bin = ParentFolder(path);
    const std::string parametric = ParentFolder(bin);
    if (bin.empty() || parametric.empty()) return std::nullopt;
    if (!support::AnsiEqualsNoCase(LastName(bin), "bin") ||
        !support::AnsiEqualsNoCase(LastName(parametric), "Parametric"))
        return std::nullopt;
    const std::string root = ParentFolder(parametric);
    if (root.empty()) return std::nullopt;
    return root;
}

bool IsVersionFolderName(std::string_view name) {
    return name.size() >= 2 && (name[0] == 'M' || name[0] == 'm') &&
           std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string GuessVersionFolder(std::string_view program) {
    const std::optional<std::string> root = InstallationRoot(program);
    if (!root) return {};
    const std::string common = *root + "Common Files\\";
    const auto entries = platform::files::ListDirectory(common);
    if (!entries) return {};
    std::vector<std::string> folders;
    for (const platform::files::DirectoryEntry& entry : *entries)
        if (entry.attributes.directory) folders.push_back(entry.name);
    if (folders.size() == 1 && IsVersionFolderName(folders.front()))
        return common + folders.front() + "\\";
    return common;
}

std::string GuessIconFile(std::string_view program) {
    const std::optional<std::string> root = InstallationRoot(program);
    if (!root) return {};
    const std::string icon = *root + "Parametric\\install\\nt\\parametric.ico";
    return platform::files::Exists(icon) ? icon : std::string();
}

}  // namespace env
