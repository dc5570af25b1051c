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

bool IsComment(std::string_view line) { return !line.empty() && line.front() == '!'; }

// protk.dat in the folder of `configPro` (up to and including its last '\'),
// created empty when it is missing but its folder exists.
std::string DefaultRegistrationFileBeside(std::string_view configPro) {
    const std::string folder(support::FolderPart(configPro));
    const std::string path = folder + std::string(kDefaultFileName);
    const bool folderExists = folder.empty() || platform::files::IsDirectory(folder);
    if (folderExists && !platform::files::Exists(path)) platform::files::WriteFile(path, "");
    return path;
}

}  // namespace

std::string GetConfigProValue(std::string_view configPro, std::string_view option) {
    if (configPro.empty() || option.empty() || !platform::files::Exists(configPro)) return {};
    const std::string lowerOption = support::AnsiLower(option);
    std::string value;
    for (const std::string& line : ReadTextLines(configPro)) {
        if (IsComment(line) || !StartsWithNoCase(line, lowerOption)) continue;
        value = std::string(DropPrefix(line, option.size() + 1));
        break;
    }
    value = ToBackslashes(TrimBlanks(value));
    if (value.empty() && lowerOption == kProtkdat) value = DefaultRegistrationFileBeside(configPro);
    return value;
}

bool FindRegistrationFiles(std::string_view startDirectory, std::vector<std::string>& files) {
    files.clear();
    if (startDirectory.empty()) return false;
    const std::string folder = NormalizedFolder(startDirectory);
    if (!platform::files::IsDirectory(folder)) return false;
    const std::string configPro = folder + "config.pro";
    const std::string defaultFile = folder + std::string(kDefaultFileName);
    if (!platform::files::Exists(configPro)) return false;

    bool defaultListed = false;
    for (const std::string& line : ReadTextLines(configPro)) {
        if (IsComment(line) || !StartsWithNoCase(line, kProtkdat)) continue;
        std::string value = TrimBlanks(DropPrefix(line, kProtkdat.size() + 1));
        if (IsSamePath(value, defaultFile)) defaultListed = true;
        files.push_back(std::move(value));
    }
    if (!defaultListed) {
        if (!platform::files::Exists(defaultFile)) platform::files::WriteFile(defaultFile, "");
        files.push_back(defaultFile);
    }
    return !files.empty();
}

RegistrationSetup InspectRegistrationSetup(std::string_view startDirectory,
                                           std::string* firstFile) {
    const std::string spath(startDirectory);
    const std::string configPro = spath + "config.pro";
    if (!platform::files::Exists(configPro)) return RegistrationSetup::MissingConfigPro;
    std::string first = GetConfigProValue(configPro, kProtkdat);
    if (first.empty()) first = spath + std::string(kDefaultFileName);
    const bool exists = platform::files::Exists(first);
    if (firstFile) *firstFile = std::move(first);
    return exists ? RegistrationSetup::Ready : RegistrationSetup::MissingRegistrationFile;
}

bool CheckRegistrationSetup(std::string_view startDirectory) {
    std::string first;
    switch (InspectRegistrationSetup(startDirectory, &first)) {
        case RegistrationSetup::MissingConfigPro:
            support::ShowMessage("起始目录“" + std::string(startDirectory) +
                                 "”下，\r\n缺少config.pro文件，请检查设置。");
            return false;
        case RegistrationSetup::MissingRegistrationFile:
            support::ShowMessage("插件注册文件“" + first + "”找不到，请检查设置。");
            return false;
        case RegistrationSetup::Ready:
            break;
    }
    return true;
}

bool CheckRegistrationSetup() { return CheckRegistrationSetup(env::CurrentEnv.spath); }

}  // namespace registration
