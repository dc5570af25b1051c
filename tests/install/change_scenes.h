#pragma once

// Changes to one plug-in cut off after any of their steps: the same scenes run
// in the test and, to be cut off for real, in the child program change_child.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "install/change_recovery.h"
#include "install/change_steps.h"
#include "install/install_paths.h"
#include "install/plugin_folder_update.h"
#include "install/plugin_removal.h"
#include "platform/files.h"
#include "registration/config_pro.h"

namespace installtest {

inline constexpr const char* kGroup = "tools";
inline constexpr const char* kPlugin = "measure";

// The block the scenes register for `version`.
inline std::string SceneBlock(const std::string& version) {
    return std::string("name ") + kPlugin + "\r\nstartup dll\r\nexec_file x64\\p.dll\r\nrevision " +
           version + "\r\nend";
}

// Copies the files of `from` into `to` (Windows paths, folders with their final
// backslash), as the archiver unpacks them, one step each.
inline bool CopyTree(const std::string& from, const std::string& to) {
    namespace files = platform::files;
    if (!files::CreateDirectory(to)) return false;
    const auto entries = files::ListDirectory(from);
    if (!entries) return false;
    for (const files::DirectoryEntry& entry : *entries) {
        if (entry.attributes.directory) {
            if (!CopyTree(from + entry.name + "\\", to + entry.name + "\\")) return false;
            continue;
        }
        const auto bytes = files::ReadFile(from + entry.name);
        if (!bytes || !files::WriteFile(to + entry.name, *bytes)) return false;
        install::ChangeStepTaken();
    }
    return true;
}

// Where a scene works: the folder of all plug-ins, the start directory, and
// the folder holding the new version's files.
struct SceneFolders {
    std::string plugins;
    std::string start;
    std::string newVersion;
};

// Installs the new version over whatever is there; true when it is installed.
inline bool RunInstallScene(const SceneFolders& folders) {
    std::vector<std::string> registrationFiles;
    registration::FindRegistrationFiles(folders.start, registrationFiles);
    install::PluginFolderUpdate update(folders.plugins, kGroup, kPlugin);
    if (update.Prepare() != install::PluginFolderUpdate::Preparation::Ready) return false;
    // As the archiver does, the staging folder is created by the copy.
    if (!CopyTree(folders.newVersion, update.StagingFolder())) return false;
    return update.Install(SceneBlock("2"), kPlugin, registrationFiles) ==
           install::PluginFolderUpdate::Result::Installed;
}

// Deletes the plug-in; true when it is gone.
inline bool RunDeleteScene(const SceneFolders& folders) {
    std::vector<std::string> registrationFiles;
    registration::FindRegistrationFiles(folders.start, registrationFiles);
    return install::RemovePlugin(install::GroupFolder(folders.plugins, kGroup), kPlugin, kPlugin,
                                 registrationFiles)
               .outcome == install::RemovalOutcome::Removed;
}

inline bool RunRecoveryScene(const SceneFolders& folders) {
    return install::RecoverPluginFolders(folders.plugins).empty();
}

}  // namespace installtest
