#pragma once

#include <string>
#include <string_view>

#include "catalog/plugin_record.h"
#include "env/env_entry.h"
#include "install/environment_lock.h"
#include "install/plugin_removal.h"
#include "platform/file_status.h"

// What the plug-in manager does to one registered plug-in: enable, disable and
// delete it. Nothing here shows a message; the window tells the results.
namespace manager {

inline constexpr std::string_view kEnabledText = "启动成功";      // status after enabling
inline constexpr std::string_view kDisabledNowText = "停止成功";  // status after disabling
inline constexpr std::string_view kDeletedText = "删除成功";      // status after deleting

// How enabling or disabling a plug-in ended.
struct EnableResult {
    enum class Outcome {
        Done,
        NotRegistered,           // no registration file holds the block
        RegistrationUnwritable,  // the file holding it could not be rewritten (`cause`)
        EnvironmentBusy,         // another program holds the environment (`lockRefusal`)
    };
    Outcome outcome = Outcome::Done;
    platform::files::Status cause;
    install::LockRefusal lockRefusal;

    bool done() const { return outcome == Outcome::Done; }
};

// Sets DELAY_START of the first block `name` in the registration files of
// the environment's start directory: FALSE to enable, TRUE to disable,
// holding the environment's lock (install::LockEnvironment). The seat log
// is told how it ended.
EnableResult SetPluginEnabled(const env::EnvEntry& environment, std::string_view name,
                              bool enabled);

// What the user is told when enabling or disabling failed for another
// reason than a missing block: the file and the cause, or who holds the
// environment.
std::string EnableFailureMessage(const EnableResult& result);

// Stable ASCII codes of the failures, for scripts: the cause's code of a
// file that refused (support::FailureCodeOf), "not-registered",
// "environment-busy", "lock-unavailable", "undo-unfinished",
// "earlier-unsettled".
std::string_view EnableFailureCode(const EnableResult& result);
std::string_view DeleteFailureCode(const install::RemovalResult& result);

// "确定要删除插件“<name>”吗？"
std::string DeleteQuestion(std::string_view name);

// The plug-in's folder that a delete removes: `pluginFolder` + group + "\" +
// plug-in + "\" of the record. Empty when there is no `pluginFolder`, the
// record names no group or no plug-in, or either name is not a safe single folder name (the folder
// could lie outside `pluginFolder`).
std::string DeletableInstallFolder(std::string_view pluginFolder,
                                   const catalog::PluginRecord& record);

// Deletes a registered plug-in: the first block `name` of the registration
// files of the environment's start directory, then its folder
// (DeletableInstallFolder in its plug-in folder) with
// everything in it, then its group folder when that became empty, all as one
// change (RemovePlugin). When the block cannot be removed, or the folder
// cannot be taken away, nothing changes. A plug-in folder that is a link goes
// as a link, its target untouched; when the group folder is a link, no folder
// is removed (the plug-in folder lies elsewhere). The seat log is told how it
// ended.
install::RemovalResult DeletePlugin(const env::EnvEntry& environment, std::string_view name,
                                    const catalog::PluginRecord& record);

// What the user is told when a delete changed nothing; empty when there is
// nothing to tell (Removed, or no block left to remove).
std::string DeleteFailureMessage(const install::RemovalResult& result);

}  // namespace manager
