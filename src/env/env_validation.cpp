/*
 * Checks an environment entry field by field and stops at the first failure: the name, the form of
 * the major version, and then the five paths listed in kPathRules. FirstFailure makes that check
 * once and gives both the field and the message, so ValidateEnvironment and FirstFailingField
 * always agree on which check fails.
 */
#include "env/env_validation.h"

#include <string_view>

#include "platform/files.h"
#include "support/ansi_case.h"
#include "support/message_box.h"

namespace env {
namespace {

// Raising `lowest` to '1' rejects a leading '0', so "Creo0.5" fails while "Creo9.5" passes.
bool IsDigit(char c, char lowest = '0') { return c >= lowest && c <= '9'; }

// "Creo2.0", "ProE5.0", "creo10.0": ProE or Creo in any letter case, then one
// digit 1-9 or two digits, a point and one digit.
bool HasMajorVersionForm(std::string_view vb) {
    const std::string v = support::AnsiLower(vb);
    // The only allowed lengths are four letters plus "N.N" (7) or "NN.N" (8); for example,
    // "CREO10.0" lowers to "creo10.0", whose size is 8 and which matches digits at 4 and 5, '.' at
    // 6 and a digit at 7.
    if (v.size() != 7 && v.size() != 8) return false;
    if (!v.starts_with("proe") && !v.starts_with("creo")) return false;
    if (v.size() == 7) return IsDigit(v[4], '1') && v[5] == '.' && IsDigit(v[6]);
    return IsDigit(v[4]) && IsDigit(v[5]) && v[6] == '.' && IsDigit(v[7]);
}

// The pointer-to-member picks which string of the entry a rule checks, so one loop serves all five
// paths.
struct PathRule {
    EnvField id;
    std::string EnvEntry::*field;
    const char* emptyMessage;
    const char* missingMessage;
};

// The order of this table is the order in which the paths are checked.
const PathRule kPathRules[] = {
    {EnvField::Program, &EnvEntry::epath, "Parametric路径不能为空！", "Parametric路径不存在！"},
    {EnvField::VersionFolder, &EnvEntry::mpath, "Mxxx版本路径不能为空！", "Mxxx版本路径不存在！"},
    {EnvField::StartFolder, &EnvEntry::spath, "起始位置路径不能为空！", "起始位置路径不存在！"},
    {EnvField::Icon, &EnvEntry::ipath, "图标文件路径不能为空！", "图标文件路径不存在！"},
    {EnvField::PluginFolder, &EnvEntry::ppath, "插件安装位置路径不能为空！",
     "插件安装位置路径不存在！"},
};

struct Failure {
    EnvField field;
    const char* message;
};

// The first check `entry` fails, with the message that tells the user.
std::optional<Failure> FirstFailure(const EnvEntry& entry) {
    if (entry.name.empty()) return Failure{EnvField::Name, "实例名称不能为空！"};
    if (!HasMajorVersionForm(entry.vb)) return Failure{EnvField::MajorVersion, "主版本错误！"};
    for (const PathRule& rule : kPathRules) {
        const std::string& path = entry.*rule.field;
        // An empty path is reported as empty before its existence is tested, so it never gets the
        // "does not exist" message.
        if (path.empty()) return Failure{rule.id, rule.emptyMessage};
        if (!platform::files::Exists(path)) return Failure{rule.id, rule.missingMessage};
    }
    return std::nullopt;
}

}  // namespace

bool ValidateEnvironment(const EnvEntry& entry, Messages messages) {
    const std::optional<Failure> failure = FirstFailure(entry);
    if (!failure) return true;
    if (messages == Messages::Shown) support::ShowMessage(failure->message);
    return false;
}

std::optional<EnvField> FirstFailingField(const EnvEntry& entry) {
    const std::optional<Failure> failure = FirstFailure(entry);
    if (!failure) return std::nullopt;
    return failure->field;
}

}  // namespace env
