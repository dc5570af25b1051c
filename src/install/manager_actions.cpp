/*
 * Carries out the plug-in manager's actions on one plug-in. Enabling or disabling it sets its
 * delayed start in the registration files found from the start directory. Deleting it removes its
 * install folder, then the group folder when that is left empty, and then its block from those
 * registration files. Folder names from the catalogue record are checked before any path is built
 * from them, so an unusable name leads to no folder being deleted.
 */
#include "install/manager_actions.h"

#include <vector>

#include "install/install_paths.h"
#include "platform/files.h"
#include "registration/config_pro.h"
#include "registration/delete_folder_tree.h"
#include "registration/registration_file.h"

namespace install {
namespace {

// The files are searched for afresh on each call.
std::vector<std::string> RegistrationFiles(std::string_view startDirectory) {
    std::vector<std::string> files;
    registration::FindRegistrationFiles(startDirectory, files);
    return files;
}

bool IsUsableFolderName(std::string_view name) {
    return CheckFolderName(name) == FolderNameFault::None;
}

bool IsLink(std::string_view path) {
    const auto attributes = platform::files::GetAttributes(path);
    return attributes && attributes->link;
}

// The plug-in folder and then its group folder, when that is left empty.
void DeletePluginFolders(std::string_view pluginFolder, const catalog::PluginRecord& record) {
    const std::string installFolder = DeletableInstallFolder(pluginFolder, record);
    if (installFolder.empty()) return;
    const std::string groupFolder = GroupFolder(pluginFolder, record.qun_name);
    // A linked group folder, or an install folder that is already gone, stops the deletion before
    // anything is removed.
    if (IsLink(groupFolder) || !platform::files::Exists(installFolder)) return;
    const auto attributes = platform::files::GetAttributes(installFolder);
    // The read-only mark is cleared on the install folder before its tree is deleted.
    if (attributes && attributes->readOnly) platform::files::SetReadOnly(installFolder, false);
    registration::DeleteFolderTree(installFolder);
    platform::files::RemoveDirectory(groupFolder);
}

}  // namespace

// Enabling writes FALSE and disabling writes TRUE for DELAY_START, across all the registration
// files found.
bool SetPluginEnabled(std::string_view startDirectory, std::string_view name, bool enabled) {
    return registration::RegistrationFile::SetValueInFiles(
        RegistrationFiles(startDirectory), name, "DELAY_START ", enabled ? "FALSE" : "TRUE");
}

std::string DeleteQuestion(std::string_view name) {
    return "确定要删除插件“" + std::string(name) + "”吗？";
}

std::string DeletableInstallFolder(std::string_view pluginFolder,
                                   const catalog::PluginRecord& record) {
    // An empty plug-in folder, or a group or plug-in name that CheckFolderName faults, yields an
    // empty path, which DeletePluginFolders takes as nothing to delete.
    if (pluginFolder.empty() || !IsUsableFolderName(record.qun_name) ||
        !IsUsableFolderName(record.plugin_name))
        return {};
    // Both separators serve in paths, so a folder typed with '/' needs no rewriting.
    return InstallFolder(pluginFolder, record.qun_name, record.plugin_name);
}

bool DeletePlugin(std::string_view startDirectory, std::string_view pluginFolder,
                  std::string_view name, const catalog::PluginRecord& record) {
    // The folders go first and the block after. The result reflects only the block's removal, so a
    // folder that could not be deleted does not make it false.
    DeletePluginFolders(pluginFolder, record);
    return registration::RegistrationFile::RemoveBlockFromFiles(RegistrationFiles(startDirectory),
                                                                name);
}

}  // namespace install
