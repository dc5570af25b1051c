/*
 * Reads a program's config.pro, made of option lines and '!' comments, to find its registration
 * files. An option's value comes from the first non-comment line that starts with the option word.
 * A missing protkdat value falls back to protk.dat beside config.pro, and that file is created
 * empty when it is missing but its folder exists. FindRegistrationFiles lists every protkdat line
 * and adds the default file when it is not already listed. The Inspect functions report whether
 * config.pro and the first registration file exist, and CheckRegistrationSetup shows a message box
 * for the first missing one.
 */
#include "registration/config_pro.h"

#include "env/current_env.h"
#include "platform/files.h"
#include "registration/text_file.h"
#include "registration/text_rules.h"
#include "support/ansi_case.h"
#include "support/gbk_text.h"
#include "support/message_box.h"

namespace registration {
namespace {

constexpr std::string_view kProtkdat = "protkdat";
constexpr std::string_view kDefaultFileName = "protk.dat";

// Only a '!' as the very first character marks a comment; a line with leading blanks is not one.
bool IsComment(std::string_view line) { return !line.empty() && line.front() == '!'; }

// protk.dat in the folder of `configPro` (up to and including its last '\'),
// created empty when it is missing but its folder exists.
std::string DefaultRegistrationFileBeside(std::string_view configPro) {
    const std::string folder(support::FolderPart(configPro));
    const std::string path = folder + std::string(kDefaultFileName);
    // An empty folder is counted as existing. The file is written only when the folder is there
    // and the file is not.
    const bool folderExists = folder.empty() || platform::files::IsDirectory(folder);
    if (folderExists && !platform::files::Exists(path)) platform::files::WriteFile(path, "");
    return path;
}

// The value of the first option line of `lines`, trimmed, '/' turned into
// '\'; empty when there is none.
std::string OptionValue(const std::vector<std::string>& lines, std::string_view option) {
    const std::string lowerOption = support::AnsiLower(option);
    std::string value;
    for (const std::string& line : lines) {
        // The option is matched as a prefix, so "protkdatx foo" also matches "protkdat"; only the
        // first matching line is read.
        if (IsComment(line) || !StartsWithNoCase(line, lowerOption)) continue;
        // One character after the option is dropped as the separator. The rest is trimmed and '/'
        // becomes '\', so "protkdat c:/a/b.dat" gives "c:\a\b.dat".
        value = std::string(DropPrefix(line, option.size() + 1));
        break;
    }
    return ToBackslashes(TrimBlanks(value));
}

// GetConfigProValue of the lines of `configPro`.
std::string ConfigProValue(std::string_view configPro, const std::vector<std::string>& lines,
                           std::string_view option) {
    std::string value = OptionValue(lines, option);
    // Only the protkdat option, compared in lower case, gets the protk.dat fallback; other options
    // stay empty.
    if (value.empty() && support::AnsiLower(option) == kProtkdat)
        value = DefaultRegistrationFileBeside(configPro);
    return value;
}

// FindRegistrationFiles of the lines of the config.pro in `folder` (with its
// final '\').
std::vector<std::string> ListedRegistrationFiles(const std::string& folder,
                                                 const std::vector<std::string>& lines) {
    const std::string defaultFile = folder + std::string(kDefaultFileName);
    std::vector<std::string> files;
    bool defaultListed = false;
    for (const std::string& line : lines) {
        // Every protkdat line counts here, not just the first, and unlike OptionValue the values
        // are not passed through ToBackslashes.
        if (IsComment(line) || !StartsWithNoCase(line, kProtkdat)) continue;
        std::string value = TrimBlanks(DropPrefix(line, kProtkdat.size() + 1));
        // IsSamePath decides whether the default file is already listed, so it is not added twice.
        if (IsSamePath(value, defaultFile)) defaultListed = true;
        files.push_back(std::move(value));
    }
    // The default file goes last when it is not listed, created empty if missing, so the list
    // always has at least one entry.
    if (!defaultListed) {
        if (!platform::files::Exists(defaultFile)) platform::files::WriteFile(defaultFile, "");
        files.push_back(defaultFile);
    }
    return files;
}

// InspectRegistrationSetup once `configPro` (in `startDirectory`) was read.
RegistrationSetup SetupOf(std::string_view startDirectory, std::string_view configPro,
                          const std::vector<std::string>& lines, std::string* firstFile) {
    std::string first = ConfigProValue(configPro, lines, kProtkdat);
    if (first.empty()) first = std::string(startDirectory) + std::string(kDefaultFileName);
    const bool exists = platform::files::Exists(first);
    // firstFile is optional; a null pointer skips reporting the path.
    if (firstFile) *firstFile = std::move(first);
    // Only the first registration file's existence decides Ready; other listed files are not
    // checked.
    return exists ? RegistrationSetup::Ready : RegistrationSetup::MissingRegistrationFile;
}

}  // namespace

std::string GetConfigProValue(std::string_view configPro, std::string_view option) {
    // An empty path or option, or a missing config.pro, gives an empty value, and no fallback file
    // is created.
    if (configPro.empty() || option.empty() || !platform::files::Exists(configPro)) return {};
    return ConfigProValue(configPro, ReadTextLines(configPro), option);
}

bool FindRegistrationFiles(std::string_view startDirectory, std::vector<std::string>& files) {
    // files is cleared first, so every false return leaves it empty.
    files.clear();
    if (startDirectory.empty()) return false;
    const std::string folder = NormalizedFolder(startDirectory);
    if (!platform::files::IsDirectory(folder)) return false;
    const std::string configPro = folder + "config.pro";
    if (!platform::files::Exists(configPro)) return false;
    files = ListedRegistrationFiles(folder, ReadTextLines(configPro));
    return !files.empty();
}

RegistrationSetup InspectRegistrationSetup(std::string_view startDirectory,
                                           std::string* firstFile) {
    // config.pro is appended to startDirectory with no separator added, so the directory must
    // already end with '\'; FindRegistrationFiles normalises the folder instead.
    const std::string configPro = std::string(startDirectory) + "config.pro";
    if (!platform::files::Exists(configPro)) return RegistrationSetup::MissingConfigPro;
    return SetupOf(startDirectory, configPro, ReadTextLines(configPro), firstFile);
}

RegistrationSetup InspectRegistrationFiles(std::string_view startDirectory,
                                           std::vector<std::string>& files) {
    files.clear();
    const std::string configPro = std::string(startDirectory) + "config.pro";
    if (!platform::files::Exists(configPro)) return RegistrationSetup::MissingConfigPro;
    const std::vector<std::string> lines = ReadTextLines(configPro);
    // The lines are read once and shared between the setup check and the listing; files is filled
    // only when the setup is Ready.
    const RegistrationSetup setup = SetupOf(startDirectory, configPro, lines, nullptr);
    if (setup == RegistrationSetup::Ready)
        files = ListedRegistrationFiles(NormalizedFolder(startDirectory), lines);
    return setup;
}

bool CheckRegistrationSetup(std::string_view startDirectory) {
    std::string first;
    switch (InspectRegistrationSetup(startDirectory, &first)) {
        case RegistrationSetup::MissingConfigPro:
            support::ShowMessage(MissingConfigProMessage(startDirectory));
            return false;
        case RegistrationSetup::MissingRegistrationFile:
            // The message names the path InspectRegistrationSetup looked for.
            support::ShowMessage("插件注册文件“" + first + "”找不到，请检查设置。");
            return false;
        case RegistrationSetup::Ready:
            break;
    }
    return true;
}

std::string MissingConfigProMessage(std::string_view startDirectory) {
    return "起始目录“" + std::string(startDirectory) + "”下，\r\n缺少config.pro文件，请检查设置。";
}

// The overload without arguments checks the start directory held in env::CurrentEnv.spath.
bool CheckRegistrationSetup() { return CheckRegistrationSetup(env::CurrentEnv.spath); }

}  // namespace registration
