// Windows path -> host path mapping of the files stand-in.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <map>
#include <mutex>
#include <vector>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/module.h"

namespace platform::files {
namespace {

using codepage::CodePage;

// Guards the drive table, which MapDrive, UnmapDrive and DriveFolder reach from any thread.
std::mutex driveMutex;

// A function-local static, so the table, with Z: at the host root, is built on first use.
std::map<char, std::string>& DriveTable() {
    static std::map<char, std::string> table{{'Z', "/"}};
    return table;
}

// Upper-cases the letter so "c" and "C" share one entry; the unsigned char cast keeps toupper
// defined for bytes above 127.
char DriveKey(char letter) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string GbkToUtf8(std::string_view gbk) {
    return codepage::FromWide(CodePage::Utf8, codepage::ToWide(CodePage::Gbk, gbk));
}

std::string Utf8ToGbk(std::string_view utf8) {
    return codepage::FromWide(CodePage::Gbk, codepage::ToWide(CodePage::Utf8, utf8));
}

// The host folder of a drive, or nothing when the drive is not mapped.
std::optional<std::string> DriveFolder(char letter) {
    const char key = DriveKey(letter);
    {
        std::lock_guard lock(driveMutex);
        auto it = DriveTable().find(key);
        if (it != DriveTable().end()) return it->second;
    }
    // A drive not in the table falls back to dosdevices/x: beside the executable, with the letter
    // in lower case; e.g. /opt/app/tool and D give /opt/app/dosdevices/d:. stat follows the link,
    // which must lead to a folder.
    const std::string exe = ExecutableHostPath();
    const std::string link = exe.substr(0, exe.rfind('/') + 1) + "dosdevices/" +
                             static_cast<char>(std::tolower(static_cast<unsigned char>(key))) + ":";
    struct stat st {};
    if (stat(link.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return link;
    return std::nullopt;
}

bool HostEntryExists(const std::string& path) {
    struct stat st {};
    // Uses lstat, so a dangling link still counts as an existing entry.
    return lstat(path.c_str(), &st) == 0;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The name of the entry of `folder` that matches `name` without regard to
// case, or nothing. An exact match is preferred by the caller.
std::optional<std::string> FindNameIgnoringCase(const std::string& folder,
                                                const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* entry = readdir(dir)) {
        // Only ASCII letters fold, and the first match in directory order wins.
        if (EqualsIgnoringAsciiCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Splits the part after the drive or root into components, applying "." and
// ".." the way Windows normalises a full path.
std::vector<std::string> SplitComponents(std::string_view rest, bool relative) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        std::string part(rest.substr(start, end - start));
        // ".." drops the component before it. At the top of an absolute path it is dropped, while
        // a relative path keeps leading ones; e.g. "a\..\..\b" gives "..", "b" when relative and
        // "b" when absolute.
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (relative)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    return parts;
}

}  // namespace

void MapDrive(char letter, std::string hostFolder) {
    std::lock_guard lock(driveMutex);
    DriveTable()[DriveKey(letter)] = std::move(hostFolder);
}

void UnmapDrive(char letter) {
    std::lock_guard lock(driveMutex);
    DriveTable().erase(DriveKey(letter));
}

std::string ToHostPath(std::string_view windowsPath) {
    if (windowsPath.empty()) return {};
    const std::string path = GbkToUtf8(windowsPath);
    std::string base;
    std::string_view rest = path;
    bool relative = false;
    // A letter and a colon name a drive whose folder becomes the base; an unmapped drive gives an
    // empty path.
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        auto folder = DriveFolder(path[0]);
        if (!folder) return {};
        base = *folder;
        rest.remove_prefix(2);
    } else if (IsSeparator(path[0])) {
        base = "/";
    } else {
        relative = true;
    }

    std::string host = base;
    bool resolving = true;  // once a component is missing, nothing below it exists
    for (const std::string& part : SplitComponents(rest, relative)) {
        std::string candidate = Join(host, part);
        // Each part is taken as spelled when it exists, otherwise as a case-insensitive match in
        // the folder, so "Config.PRO" finds "config.pro"; ".." is joined as it is.
        if (resolving && part != ".." && !HostEntryExists(candidate)) {
            if (auto match = FindNameIgnoringCase(host, part))
                candidate = Join(host, *match);
            else
                resolving = false;
        }
        host = std::move(candidate);
    }
    // A relative path that collapses to nothing, such as "a\..", means the current directory.
    if (host.empty()) host = ".";
    // A trailing separator on the input is kept on the result.
    if (IsSeparator(path.back()) && host.back() != '/') host += '/';
    return host;
}

std::string ToWindowsPath(std::string_view hostPath) {
    std::string windows = Utf8ToGbk(hostPath);
    for (char& c : windows) {
        if (c == '/') c = '\\';
    }
    // Only an absolute host path gets "Z:", the drive at the root; other drive mappings are not
    // searched.
    if (!windows.empty() && windows[0] == '\\') windows.insert(0, "Z:");
    return windows;
}

}  // namespace platform::files
