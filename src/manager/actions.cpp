/*
 * Carries out the manager's enable, disable and delete of a registered plug-in in one environment,
 * and logs each attempt to the seat log. Each action finds the start directory's registration
 * files, reads the registered version and takes the environment's lock without waiting. It then
 * makes the change and logs the outcome, with the failure code and message that the Enable and
 * Delete functions below derive from its result. A refused lock ends the action before any file is
 * touched.
 */
#include "manager/actions.h"

#include <vector>

#include "install/environment_lock.h"
#include "install/install_paths.h"
#include "install/seat_log.h"
#include "platform/files.h"
#include "registration/config_pro.h"
#include "registration/registration_file.h"
#include "support/failure_text.h"

namespace manager {
namespace {

// The search's own result is not checked here.
std::vector<std::string> RegistrationFiles(std::string_view startDirectory) {
    std::vector<std::string> files;
    registration::FindRegistrationFiles(startDirectory, files);
    return files;
}

bool IsUsableFolderName(std::string_view name) {
    return install::CheckFolderName(name) == install::FolderNameFault::None;
}

// The version registered under `name`, or empty.
std::string RegisteredVersion(const std::vector<std::string>& files, std::string_view name) {
    registration::RegistrationEntry entry;
    // Empty both when no file holds `name` and when the entry's revision is empty.
    if (!registration::RegistrationFile::FindEntry(files, name, entry)) return {};
    return entry.revision;
}

void LogChange(const env::EnvEntry& environment, std::string_view name, std::string action,
               std::string fromVersion, std::string toVersion, std::string_view code,
               std::string message) {
    install::SeatLogEntry entry;
    entry.environment = environment.name;
    entry.plugin = std::string(name);
    entry.action = std::move(action);
    entry.fromVersion = std::move(fromVersion);
    entry.toVersion = std::move(toVersion);
    // An empty failure code is logged as ok, any other as failed.
    entry.outcome = code.empty() ? "ok" : "failed";
    entry.code = std::string(code);
    entry.message = std::move(message);
    install::LogSeatChange(std::move(entry));
}

EnableResult ChangeEnabled(const env::EnvEntry& environment, const std::vector<std::string>& files,
                           std::string_view name, bool enabled) {
    using Outcome = EnableResult::Outcome;
    EnableResult result;
    // kNoWait: a busy environment ends the change at once, with the holder in lockRefusal.
    const install::EnvironmentLock lock =
        install::LockEnvironment(environment, install::kNoWait, &result.lockRefusal);
    if (!lock) {
        result.outcome = Outcome::EnvironmentBusy;
        return result;
    }
    // Enabling writes FALSE to DELAY_START of block `name` and disabling writes TRUE.
    result.cause = registration::RegistrationFile::SetValueInFiles(files, name, "DELAY_START ",
                                                                   enabled ? "FALSE" : "TRUE");
    // A missing block is NotRegistered; any other refusal is RegistrationUnwritable, with the
    // cause kept for the message.
    if (!result.cause)
        result.outcome = registration::RegistrationFile::IsNoBlock(result.cause)
                             ? Outcome::NotRegistered
                             : Outcome::RegistrationUnwritable;
    return result;
}

install::RemovalResult RemoveRegistered(const env::EnvEntry& environment,
                                        const std::vector<std::string>& files,
                                        std::string_view name,
                                        const catalog::PluginRecord& record) {
    install::LockRefusal refusal;
    const install::EnvironmentLock lock =
        install::LockEnvironment(environment, install::kNoWait, &refusal);
    // The busy result names the start directory as its path.
    if (!lock) return {install::RemovalOutcome::EnvironmentBusy, environment.spath, refusal, {}};
    const std::string& pluginFolder = environment.ppath;
    // Only names that pass the folder-name check give a group folder; otherwise an empty group
    // folder makes RemovePlugin remove the block alone.
    const bool folderKnown = !DeletableInstallFolder(pluginFolder, record).empty();
    return install::RemovePlugin(
        folderKnown ? install::GroupFolder(pluginFolder, record.qun_name) : std::string(),
        record.plugin_name, name, files);
}

}  // namespace

EnableResult SetPluginEnabled(const env::EnvEntry& environment, std::string_view name,
                              bool enabled) {
    // The files are found before the lock is taken.
    const std::vector<std::string> files = RegistrationFiles(environment.spath);
    EnableResult result = ChangeEnabled(environment, files, name, enabled);
    // Read after the change and logged as both versions, since enabling does not change it.
    const std::string version = RegisteredVersion(files, name);
    // Every attempt is logged, a busy or unregistered one too.
    LogChange(environment, name, enabled ? "enable" : "disable", version, version,
              EnableFailureCode(result), EnableFailureMessage(result));
    return result;
}

std::string EnableFailureMessage(const EnableResult& result) {
    switch (result.outcome) {
        case EnableResult::Outcome::RegistrationUnwritable:
            return support::WithCause(
                "注册文件“" + result.cause.path() + "”无法写入，插件状态未改变。", result.cause);
        case EnableResult::Outcome::EnvironmentBusy:
            return install::EnvironmentBusyMessage(result.lockRefusal);
        case EnableResult::Outcome::Done:
        case EnableResult::Outcome::NotRegistered:
            break;
    }
    return {};
}

std::string DeleteQuestion(std::string_view name) {
    return "确定要删除插件“" + std::string(name) + "”吗？";
}

std::string DeletableInstallFolder(std::string_view pluginFolder,
                                   const catalog::PluginRecord& record) {
    // Empty for an empty plug-in folder, or for a group or plug-in name that fails
    // CheckFolderName.
    if (pluginFolder.empty() || !IsUsableFolderName(record.qun_name) ||
        !IsUsableFolderName(record.plugin_name))
        return {};
    // Both separators serve in paths, so a folder typed with '/' needs no rewriting.
    return install::InstallFolder(pluginFolder, record.qun_name, record.plugin_name);
}

install::RemovalResult DeletePlugin(const env::EnvEntry& environment, std::string_view name,
                                    const catalog::PluginRecord& record) {
    const std::vector<std::string> files = RegistrationFiles(environment.spath);
    // Read before the removal, so the log still has the version a removed plug-in had.
    const std::string version = RegisteredVersion(files, name);
    install::RemovalResult result = RemoveRegistered(environment, files, name, record);
    // After a removal the version after is empty; any other outcome logs it unchanged.
    LogChange(environment, name, "remove", version,
              result.outcome == install::RemovalOutcome::Removed ? "" : version,
              DeleteFailureCode(result), DeleteFailureMessage(result));
    return result;
}

std::string DeleteFailureMessage(const install::RemovalResult& result) {
    using install::RemovalOutcome;
    switch (result.outcome) {
        case RemovalOutcome::RegistrationUnwritable:
            // A failing cause adds the system's words; without one the text suggests a read-only
            // or busy file.
            if (!result.cause)
                return support::WithCause("注册文件“" + result.path + "”无法写入，插件未删除。",
                                          result.cause);
            return "注册文件“" + result.path +
                   "”无法写入，插件未删除。\r\n请检查该文件是否为只读或正被其他程序使用。";
        case RemovalOutcome::FolderInUse:
            return support::WithCause(
                "插件文件夹“" + result.path +
                    "”无法删除，插件未删除。\r\n请关闭正在使用该插件的程序后重试。",
                result.cause);
        case RemovalOutcome::EnvironmentBusy:
            return install::EnvironmentBusyMessage(result.lockRefusal);
        // No cause is attached: the path is the plug-in folder, and the text says the next start
        // undoes the change.
        case RemovalOutcome::Unfinished:
            return "插件文件夹“" + result.path +
                   "”的删除未能完成，已做的更改现在无法撤销（可能有文件正被其他程序使用），"
                   "本工具下次启动时将自动撤销。";
        case RemovalOutcome::EarlierUnsettled:
            return "插件文件夹“" + result.path +
                   "”中上次未完成的更改暂时无法恢复，插件未删除。\r\n请关闭正在使用该插件文件的程序"
                   "后重试。";
        // NotRegistered has no message, although its code makes the log entry failed.
        case RemovalOutcome::Removed:
        case RemovalOutcome::NotRegistered:
            break;
    }
    return {};
}

std::string_view EnableFailureCode(const EnableResult& result) {
    switch (result.outcome) {
        case EnableResult::Outcome::NotRegistered:
            return "not-registered";
        case EnableResult::Outcome::RegistrationUnwritable:
            return support::FailureCodeOf(result.cause, "registration-unwritable");
        case EnableResult::Outcome::EnvironmentBusy:
            return install::LockRefusalCode(result.lockRefusal);
        case EnableResult::Outcome::Done:
            break;
    }
    return {};
}

std::string_view DeleteFailureCode(const install::RemovalResult& result) {
    using install::RemovalOutcome;
    switch (result.outcome) {
        case RemovalOutcome::NotRegistered:
            return "not-registered";
        case RemovalOutcome::RegistrationUnwritable:
            return support::FailureCodeOf(result.cause, "registration-unwritable");
        case RemovalOutcome::FolderInUse:
            return support::FailureCodeOf(result.cause, "in-use");
        case RemovalOutcome::EnvironmentBusy:
            return install::LockRefusalCode(result.lockRefusal);
        case RemovalOutcome::Unfinished:
            return "undo-unfinished";
        case RemovalOutcome::EarlierUnsettled:
            return "earlier-unsettled";
        // Only Removed gives no code, so only it is logged as ok.
        case RemovalOutcome::Removed:
            break;
    }
    return {};
}

}  // namespace manager
