/*
 * Makes config.pro of a start directory name the tool's own qvxreg.dat. Unless an already reported
 * registration file matches the target after case lowering and blank trimming, config.pro is
 * rewritten with its lines kept and two appended. An empty qvxreg.dat is then created when no file
 * has that name, and any file that cannot be written is reported.
 */
#include "app/bootstrap_registration.h"

#include <optional>
#include <vector>

#include "env/current_env.h"
#include "platform/files.h"
#include "registration/config_pro.h"
#include "registration/text_file.h"
#include "registration/text_rules.h"
#include "support/ansi_case.h"
#include "support/message_box.h"

namespace app {
namespace {

constexpr std::string_view kCommentLine = "!Quorvex工具用插件注册文件";

// Lower case and trimmed, so that paths differing only in case or surrounding blanks compare
// equal.
std::string Comparable(std::string_view path) {
    return registration::TrimBlanks(support::AnsiLower(path));
}

bool AlreadyRegistered(std::string_view startDirectory, std::string_view target) {
    std::vector<std::string> files;
    registration::FindRegistrationFiles(startDirectory, files);
    const std::string wanted = Comparable(target);
    for (const std::string& file : files) {
        if (Comparable(file) == wanted) return true;
    }
    return false;
}

// config.pro as it was read: nothing when it is missing. Not read when it
// exists but could not be read: rewriting it would lose the user's options.
std::optional<registration::TextFileContent> ReadConfigPro(std::string_view configPro) {
    // A missing config.pro counts as empty, so the rewrite then creates it holding only the two
    // appended lines.
    if (!platform::files::Exists(configPro)) return registration::TextFileContent{};
    return registration::ReadWholeTextFile(configPro);
}

// config.pro with the comment line and the protkdat line of `target` appended.
bool WriteConfigProNaming(std::string_view configPro, std::string_view target) {
    const auto file = ReadConfigPro(configPro);
    if (!file) return false;
    registration::TextRewrite text(*file);
    for (std::size_t i = 0; i < file->lines.size(); ++i) text.KeepLine(i);
    text.AddText(kCommentLine);
    text.AddText("protkdat " + std::string(target));
    return text.WriteTo(configPro).ok();
}

void ReportWriteFailure(std::string_view path) {
    support::ShowMessage("无法写入文件“" + std::string(path) +
                         "”，插件将无法注册到Creo。\r\n请检查该文件是否只读以及是否有写入权限。");
}

}  // namespace

std::string OwnRegistrationFilePath(std::string_view startDirectory) {
    return registration::NormalizedFolder(startDirectory) + "qvxreg.dat";
}

void BootstrapRegistration(std::string_view startDirectory) {
    if (startDirectory.empty()) return;
    const std::string target = OwnRegistrationFilePath(startDirectory);
    if (AlreadyRegistered(startDirectory, target)) return;

    const std::string configPro = registration::NormalizedFolder(startDirectory) + "config.pro";
    // config.pro comes first: when it cannot be written, qvxreg.dat is not created either.
    if (!WriteConfigProNaming(configPro, target)) {
        ReportWriteFailure(configPro);
        return;
    }
    const auto existing = platform::files::GetAttributes(target);
    // A directory of that name is not a file, so writing over it is tried and its failure
    // reported.
    const bool isFile = existing && !existing->directory;
    if (!isFile && !platform::files::WriteFile(target, "")) ReportWriteFailure(target);
}

void BootstrapRegistration() { BootstrapRegistration(env::CurrentEnv.spath); }

}  // namespace app
