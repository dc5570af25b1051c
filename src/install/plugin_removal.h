#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "install/environment_lock.h"
#include "platform/file_status.h"

namespace install {

enum class RemovalOutcome {
    Removed,
    NotRegistered,           // no registration file holds the block
    RegistrationUnwritable,  // the file holding the block could not be rewritten
    FolderInUse,             // the plug-in's folder could not be taken away
    EnvironmentBusy,         // another program holds the environment (LockEnvironment)
    Unfinished,              // it failed, and putting back could not finish now: the next run will
    EarlierUnsettled,        // an earlier change of the plug-in's folder could not be settled now
};

struct RemovalResult {
    RemovalOutcome outcome = RemovalOutcome::Removed;
    std::string path;               // the registration file or the plug-in folder that refused
    LockRefusal lockRefusal;        // EnvironmentBusy: who holds the environment
    platform::files::Status cause;  // the system's cause, where a file refused
};

// Removes the first block `name` of the registration files and the plug-in's
// folder `pluginName` in `groupFolder` as one change: the block goes first,
// then the folder is renamed to a backup name in the group folder, and the
// journal's commit makes it final; the backup, and the group folder when it
// is left empty, go after. Anything but Removed has changed nothing. Without
// a group folder, or when it is a link, or without the plug-in's folder, only
// the block goes. A plug-in folder that is a link goes as a link.
RemovalResult RemovePlugin(std::string_view groupFolder, std::string_view pluginName,
                           std::string_view name,
                           const std::vector<std::string>& registrationFiles);

}  // namespace install
